// SPDX-License-Identifier: GPL-3.0-or-later
// The hexagonal value box with its centred text, and the idle line between boxes.
#pragma once

#include <string>

#include "base/Canvas.h"

namespace display {

constexpr const char* kBoxFontFace = "Arial";

// Outline from a to b (x, in floating point) inside the row rectangle with the pen the
// caller selected; the slant is 0.2 sample widths. The text, in `colour`, appears only
// when the text rectangle is wider than the text measured in the canvas's current font.
void DrawValueBox(Canvas& canvas, double a, double b, const Rect& row, const std::string& text, Colour colour,
                  double pixelsPerSample);

// Horizontal line at mid-height from a to b with the pen the caller selected.
void DrawIdleLine(Canvas& canvas, double a, double b, const Rect& row);

}  // namespace display
