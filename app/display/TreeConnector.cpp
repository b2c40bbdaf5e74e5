// SPDX-License-Identifier: GPL-3.0-or-later
// The dotted tree connector and the expand box of the name column.
#include "display/TreeConnector.h"

#include "base/PixelMath.h"

namespace display {

namespace {
// Draws the connector as single pixels in a colour passed in, and the expand box as pen strokes.
// DrawTreeConnector chooses its pattern by row type and shares DottedHorizontal between bus and
// member rows; DrawExpandBox works independently of it.
constexpr int kDotStep = 2;
constexpr int kStrokeInset = 2;

void DottedHorizontal(Canvas& canvas, int x0, int x1, int y, Colour c) {
    // x1 is exclusive: from 25 to 32 the dots fall on 25, 27, 29 and 31.
    for (int x = x0; x < x1; x += kDotStep) canvas.SetPixel(x, y, c);
}
}  // namespace

void DrawTreeConnector(Canvas& canvas, const Rect& g, const DisplayRow& row, Colour dotColour) {
    const int yMid = TruncPixel(g.top + 0.5 * (g.bottom - g.top));
    if (row.type == kRowBus) {
        DottedHorizontal(canvas, g.left, g.right, yMid, dotColour);
        return;
    }
    if (row.type != kRowSignal || !row.subRow) return;
    // For a last member from 40 to 60, yEnd is 50: the vertical dots stop at 48 and the horizontal
    // line supplies the corner at 50.
    const int yEnd = row.lastSubRow ? TruncPixel(g.bottom - 0.5 * (g.bottom - g.top)) : g.bottom;
    for (int y = g.top; y < yEnd; y += kDotStep) canvas.SetPixel(g.left, y, dotColour);
    DottedHorizontal(canvas, g.left, g.right, yMid, dotColour);
}

void DrawExpandBox(Canvas& canvas, bool expanded, const Rect& box, Colour colour) {
    canvas.SetPen(colour);
    canvas.DrawRectOutline(box);
    const int yMid = (box.top + box.bottom) / 2;
    canvas.DrawLine(box.left + kStrokeInset, yMid, box.right - kStrokeInset, yMid);
    if (!expanded) {
        const int xMid = (box.left + box.right) / 2;
        canvas.DrawLine(xMid, box.top + kStrokeInset, xMid, box.bottom - kStrokeInset);
    }
}

}  // namespace display
