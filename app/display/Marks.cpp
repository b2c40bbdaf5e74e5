// SPDX-License-Identifier: GPL-3.0-or-later
// The mark lines across the wave area and the marker labels in the ruler.
#include "display/Marks.h"

#include <algorithm>

#include "base/CaptureBuffer.h"
#include "base/DisplaySettings.h"
#include "base/PixelMath.h"
#include "display/MarkAccess.h"

namespace display {

void DrawMarks(Canvas& canvas, const PaintContext& ctx, const Rect& wave) {
    if (!ctx.settings.showMark || !ctx.hasData || !ctx.marks) return;
    const std::int64_t last = ctx.capture.SampleCount() - 1;
    const int count = MarkCount(ctx.marks);
    for (int i = 0; i < count; ++i) {
        // A mark past the last sample stands at it (the view moves it there between paints).
        const double x = ctx.layout.SampleToX(std::min(MarkPosition(*ctx.marks, i), last));
        if (x < wave.left || x > wave.right) continue;
        const Colour colour = MarkColour(*ctx.marks, i);
        canvas.SetPen(colour);
        const int xi = TruncPixel(x);
        canvas.DrawLine(xi, wave.top, xi, wave.bottom);
        DrawMarkerLabel(canvas, ctx, x, MarkName(*ctx.marks, i), colour);
    }
}

void DrawMarkerLabel(Canvas& canvas, const PaintContext& ctx, double x, const std::string& text,
                     Colour colour) {
    FontScope restore(canvas);
    canvas.SetFont(Font{"Arial", kMarkerFontHeight, kFontWeightBold});
    canvas.SetTextColour(colour);
    const TextSize size = canvas.MeasureText(text);
    const Rect& strip = ctx.layout.RulerLabelStrip();
    const Rect r{TruncPixel(x - size.width / 2.0), strip.bottom - size.height,
                 TruncPixel(x + size.width / 2.0), strip.bottom};
    canvas.DrawText(r, text, kAlignHCenter);
}

}  // namespace display
