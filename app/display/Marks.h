// SPDX-License-Identifier: GPL-3.0-or-later
// The mark lines across the wave area and the marker labels in the ruler.
#pragma once

#include <string>

#include "base/Canvas.h"
#include "display/PaintContext.h"

namespace display {

constexpr int kMarkerFontHeight = 16;

// Marks beyond the last sample are moved onto it (and stay there) before they are drawn.
void DrawMarks(Canvas& canvas, const PaintContext& ctx, const Rect& wave);
// Bold label centred on x, its bottom on the ruler's label strip bottom.
void DrawMarkerLabel(Canvas& canvas, const PaintContext& ctx, double x, const std::string& text,
                     Colour colour);

}  // namespace display
