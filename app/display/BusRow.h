// SPDX-License-Identifier: GPL-3.0-or-later
// Bus rows: the name cell with its expand box, and the trace in Digital or Analog style.
#pragma once

#include "base/Canvas.h"
#include "display/DisplayRow.h"
#include "display/PaintContext.h"

namespace display {

void DrawBusNameCell(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& cell);
// The band is in wave-area coordinates.
void DrawBusWaveCell(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& band);

}  // namespace display
