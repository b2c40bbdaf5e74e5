// SPDX-License-Identifier: GPL-3.0-or-later
// The name column: splitter, row cells with etched edges, signal names and live level boxes.
#pragma once

#include "base/Canvas.h"
#include "display/DisplayRow.h"
#include "display/PaintContext.h"

namespace display {

constexpr Colour kSubRowNameColour = Rgb(50, 50, 50);
constexpr Colour kLevelBoxOutline = Rgb(128, 128, 128);
constexpr Colour kLevelHighColour = Rgb(255, 0, 0);
constexpr Colour kLevelLowColour = Rgb(128, 128, 128);
constexpr Colour kLevelBoxInside = Rgb(255, 255, 255);

// Fills the column, draws the splitter and every name cell from the first visible row.
void DrawNameColumn(Canvas& canvas, PaintContext& ctx, const Rect& column);
// One row's name cell: etched edges, then the cell of its row type.
void DrawRowName(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& namesRect);
void DrawSignalName(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& cell);
// The present input level of `signal`: a red bar at the top when high, grey at the bottom when low.
void DrawLevelBox(Canvas& canvas, std::uint64_t liveLevels, int signal, const Rect& r);

}  // namespace display
