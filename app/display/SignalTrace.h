// SPDX-License-Identifier: GPL-3.0-or-later
// The trace of a signal row: a vertical edge at every level change, a level segment per run.
#pragma once

#include "base/Canvas.h"
#include "display/DisplayRow.h"
#include "display/PaintContext.h"

namespace display {

// The band is in wave-area coordinates.
void DrawSignalTrace(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& band);

}  // namespace display
