// SPDX-License-Identifier: GPL-3.0-or-later
// The hook through which decoded-protocol rows draw their name cell and their trace.
#pragma once

#include "base/Canvas.h"
#include "display/DisplayRow.h"
#include "display/PaintContext.h"

namespace display {

class DecodedRowHook {
  public:
    virtual ~DecodedRowHook() = default;
    // The cell in the name column, window coordinates.
    virtual void DrawNameCell(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& cell) = 0;
    // The band in the wave area, wave-area coordinates; ctx.x0 is the x of entry 0 there.
    virtual void DrawWaveCell(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& band) = 0;
};

}  // namespace display
