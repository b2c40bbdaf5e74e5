// SPDX-License-Identifier: GPL-3.0-or-later
// Three-dimensional edges of the name column and the ruler, in fixed face greys.
#include "display/Edges.h"

namespace display {

namespace {
void HLine(Canvas& c, int left, int right, int y, Colour colour) {
    c.FillRect(Rect{left, y, right, y + 1}, colour);
}
void VLine(Canvas& c, int x, int top, int bottom, Colour colour) {
    c.FillRect(Rect{x, top, x + 1, bottom}, colour);
}
}  // namespace

void DrawEtchedTop(Canvas& canvas, const Rect& r) {
    HLine(canvas, r.left, r.right, r.top, kEdgeShadow);
    HLine(canvas, r.left, r.right, r.top + 1, kEdgeHighlight);
}

void DrawEtchedBottom(Canvas& canvas, const Rect& r) {
    HLine(canvas, r.left, r.right, r.bottom - 2, kEdgeShadow);
    HLine(canvas, r.left, r.right, r.bottom - 1, kEdgeHighlight);
}

void DrawRaisedEdge(Canvas& canvas, const Rect& r) {
    // Outer ring: light top and left, dark shadow bottom and right; inner ring: highlight and shadow.
    HLine(canvas, r.left, r.right - 1, r.top, kEdgeLight);
    VLine(canvas, r.left, r.top, r.bottom - 1, kEdgeLight);
    HLine(canvas, r.left, r.right, r.bottom - 1, kEdgeDarkShadow);
    VLine(canvas, r.right - 1, r.top, r.bottom, kEdgeDarkShadow);
    HLine(canvas, r.left + 1, r.right - 2, r.top + 1, kEdgeHighlight);
    VLine(canvas, r.left + 1, r.top + 1, r.bottom - 2, kEdgeHighlight);
    HLine(canvas, r.left + 1, r.right - 1, r.bottom - 2, kEdgeShadow);
    VLine(canvas, r.right - 2, r.top + 1, r.bottom - 1, kEdgeShadow);
}

}  // namespace display
