// SPDX-License-Identifier: GPL-3.0-or-later
// The hexagonal value box with its centred text, and the idle line between boxes.
#include "display/ValueBox.h"

#include <algorithm>
#include <cmath>

#include "base/PixelMath.h"

namespace display {

namespace {
constexpr double kSlantPerSample = 0.2;
constexpr double kTopFraction = 0.2;
constexpr double kMidFraction = 0.5;
constexpr double kBottomFraction = 0.8;
}  // namespace

void DrawValueBox(Canvas& canvas, double a, double b, const Rect& row, const std::string& text, Colour colour,
                  double pixelsPerSample) {
    const double s = kSlantPerSample * pixelsPerSample;
    const double h = row.bottom - row.top;
    const int yTop = TruncPixel(row.top + kTopFraction * h);
    const int yMid = TruncPixel(row.top + kMidFraction * h);
    const int yBot = TruncPixel(row.top + kBottomFraction * h);
    const int xa = TruncPixel(a);
    const int xas = TruncPixel(a + s);
    const int xbs = TruncPixel(b - s);
    const int xb = TruncPixel(b);

    const Point outline[] = {{xa, yMid},  {xas, yTop}, {xbs, yTop}, {xb, yMid},
                             {xbs, yBot}, {xas, yBot}, {xa, yMid}};
    canvas.DrawPolyline(outline, sizeof outline / sizeof outline[0]);

    if (text.empty()) return;
    Rect textRect{xas, yTop, xb, yBot};
    // Measured before the box font is chosen: the fit test uses the surface's own font.
    const int textWidth = canvas.MeasureText(text).width;
    if (textRect.Width() <= textWidth) return;
    const double textLeft = std::trunc(a + s), textRight = std::trunc(b);
    if (textLeft < -kPixelLimit || textRight > kPixelLimit) {
        // A box reaching far beyond the screen: its held ends would move the centre, so the
        // text goes into a narrower rectangle around the box's own centre, if that is in reach.
        const double centre = 0.5 * (textLeft + textRight);
        const double half = std::min(0.5 * (textRight - textLeft), 0.5 * kPixelLimit);
        if (std::abs(centre) > 0.5 * kPixelLimit) return;
        textRect.left = TruncPixel(centre - half);
        textRect.right = TruncPixel(centre + half);
    }

    FontScope restore(canvas);
    canvas.SetFont(Font{kBoxFontFace, yBot - yTop, kFontWeightNormal});
    canvas.SetTextColour(colour);
    canvas.DrawText(textRect, text, kAlignHCenter | kAlignVCenter);
}

void DrawIdleLine(Canvas& canvas, double a, double b, const Rect& row) {
    const int y = TruncPixel(row.top + kMidFraction * (row.bottom - row.top));
    canvas.DrawLine(TruncPixel(a), y, TruncPixel(b), y);
}

}  // namespace display
