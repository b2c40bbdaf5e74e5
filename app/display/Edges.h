// SPDX-License-Identifier: GPL-3.0-or-later
// Three-dimensional edges of the name column and the ruler, in fixed face greys.
#pragma once

#include "base/Canvas.h"

namespace display {

constexpr Colour kEdgeHighlight = Rgb(255, 255, 255);
constexpr Colour kEdgeLight = Rgb(227, 227, 227);
constexpr Colour kEdgeShadow = Rgb(160, 160, 160);
constexpr Colour kEdgeDarkShadow = Rgb(105, 105, 105);

// An engraved line: shadow on the edge, highlight inside it.
void DrawEtchedTop(Canvas& canvas, const Rect& r);
void DrawEtchedBottom(Canvas& canvas, const Rect& r);
// A raised frame on all four sides.
void DrawRaisedEdge(Canvas& canvas, const Rect& r);

}  // namespace display
