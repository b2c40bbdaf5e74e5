// SPDX-License-Identifier: GPL-3.0-or-later
// The dotted tree connector and the expand box of the name column.
#pragma once

#include "base/Canvas.h"
#include "display/DisplayRow.h"

namespace display {

// Bus row: a dotted line at mid-height across g. Member row of an expanded bus: a dotted
// line down g's left edge (to mid-height only on the last member) and the same mid line.
// Other rows: nothing. Dots every 2 pixels in `dotColour`.
void DrawTreeConnector(Canvas& canvas, const Rect& g, const DisplayRow& row, Colour dotColour);

// Box outline with a "−" (expanded) or "+" (collapsed) in `colour`.
void DrawExpandBox(Canvas& canvas, bool expanded, const Rect& box, Colour colour);

}  // namespace display
