// SPDX-License-Identifier: GPL-3.0-or-later
// The dotted division grid of the wave area and the trigger line.
#pragma once

#include "base/Canvas.h"
#include "display/PaintContext.h"

namespace display {

// Vertical dotted lines every division, through the centre; `area` in its own coordinates.
void DrawGrid(Canvas& canvas, const PaintContext& ctx, const Rect& area);
// The trigger line with its "T" label; `wave` in window coordinates.
void DrawTrigger(Canvas& canvas, const PaintContext& ctx, const Rect& wave);

}  // namespace display
