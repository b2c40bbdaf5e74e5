// SPDX-License-Identifier: GPL-3.0-or-later
// The mark lines across the wave area and the marker labels in the ruler.
#pragma once

#include <string>
#include <vector>

#include "base/Canvas.h"
#include "display/PaintContext.h"

namespace display {

constexpr int kMarkerFontHeight = 16;

// Marks beyond the last sample are moved onto it (and stay there) before they are drawn.
void DrawMarks(Canvas& canvas, const PaintContext& ctx, const Rect& wave);
// Bold label centred on x, its bottom on the ruler's label strip bottom; returns where.
Rect DrawMarkerLabel(Canvas& canvas, const PaintContext& ctx, double x, const std::string& text,
                     Colour colour);

// Where the labels of the trigger (mark -1) and of the marks in view are centred: on their
// lines, except that labels which would overlap stand side by side around their lines'
// middle, kept inside the label strip.
struct PlacedLabel {
    int mark = -1;
    double line = 0.0;    // x of the line
    double centre = 0.0;  // x the label is centred on
};
std::vector<PlacedLabel> PlaceMarkerLabels(Canvas& canvas, const PaintContext& ctx, const Rect& wave);
// The centre placed for `mark` (-1 the trigger), or `line` when it has none.
double PlacedCentre(const std::vector<PlacedLabel>& placed, int mark, double line);

}  // namespace display
