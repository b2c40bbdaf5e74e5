// SPDX-License-Identifier: GPL-3.0-or-later
// The time ruler: ticks every 20 pixels, a label every division, the centre label.
#pragma once

#include "base/Canvas.h"
#include "display/PaintContext.h"

namespace display {

constexpr int kRulerFontHeight = 13;  // an 8-point "Arial"

// Also computes the time base and the view origin, so it runs before any row is drawn.
void DrawRuler(Canvas& canvas, PaintContext& ctx, const Rect& ruler);

}  // namespace display
