// SPDX-License-Identifier: GPL-3.0-or-later
// The time ruler: ticks every 20 pixels, a label every division, the centre label.
#include "display/Ruler.h"

#include <cstdio>
#include <string>

#include "base/CaptureBuffer.h"
#include "base/DisplaySettings.h"
#include "base/PixelMath.h"
#include "display/Edges.h"
#include "display/MarkAccess.h"

namespace display {

namespace {

// Draws the ruler and, partway through, settles the horizontal scale of the whole paint. Once the
// text height is known it stores the strip for mark and trigger labels, then has the layout
// compute the time base and view origin and copies the scale and x0 into the context for the row
// drawers. The centre label and the ticks on both sides follow, in time or sample numbers as the
// settings say.
constexpr int kBottomBand = 8;
constexpr float kTickSpacing = 20.0f;
constexpr int kTicksPerDivision = 5;
constexpr int kMajorTick = 8;
constexpr int kMinorTick = 4;
constexpr Colour kRulerTextColour = Rgb(0, 0, 0);
constexpr Colour kBottomBandColour = Rgb(255, 255, 255);

std::string SampleText(std::int64_t n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
    return buf;
}

// A label centred on x with its bottom on `bottom`; left out where the ruler's ends would
// cut it (a "-2.00ms" cut to "2.00ms" reads as the wrong time).
void DrawTickLabel(Canvas& canvas, const Rect& ruler, float x, int bottom, const std::string& text) {
    const TextSize size = canvas.MeasureText(text);
    const Rect r{static_cast<int>(x - size.width / 2.0f), bottom - size.height,
                 static_cast<int>(x + size.width / 2.0f), bottom};
    if (r.left < ruler.left || r.right > ruler.right) return;
    canvas.DrawText(r, text, kAlignHCenter | kAlignVCenter);
}

}  // namespace

void DrawRuler(Canvas& canvas, PaintContext& ctx, const Rect& ruler) {
    const int L = ruler.left, T = ruler.top, R = ruler.right, B = ruler.bottom;
    const int xc = (L + R) / 2;

    // The ruler changes only with the view: its pixels may come from the paint before.
    canvas.PushClip(ruler);
    canvas.BeginCachedArea(ruler);
    canvas.FillRect(ruler, ctx.settings.rulerColour);
    FontScope restore(canvas);
    canvas.SetFont(Font{"Arial", kRulerFontHeight, kFontWeightNormal});
    canvas.SetTextColour(kRulerTextColour);
    canvas.SetPen(kRulerTextColour);

    const int h = canvas.MeasureText("5.0").height;
    canvas.FillRect(Rect{L, B - kBottomBand, R, B}, kBottomBandColour);
    DrawEtchedTop(canvas, Rect{L, B - kBottomBand - h, R, B - kBottomBand});
    ctx.layout.SetRulerLabelStrip(Rect{L, T, R, B - kBottomBand - h});

    WaveformLayout& layout = ctx.layout;
    layout.ComputeTimeBase(ctx.timeBase);
    layout.ComputeViewOrigin();
    ctx.pixelsPerSample = layout.PixelsPerSample();
    ctx.x0 = static_cast<double>(layout.XOfSample0() - layout.WaveRect().left);

    const bool timeMode = ctx.timeBase.Mode() == kTimeBaseTime;
    const int zoom = ctx.settings.GetZoom(ctx.timeBase.Mode());
    const std::int64_t fromTrigger = ctx.capture.CursorFromTrigger();
    const std::string centre =
        timeMode ? "T" + TimeText(static_cast<double>(fromTrigger) * ctx.timeBase.samplePeriod)
                 : SampleText(fromTrigger);
    const TextSize cs = canvas.MeasureText(centre);
    // Each end truncated on its own, so an odd width keeps its last column inside the rectangle.
    canvas.DrawText(Rect{TruncPixel(xc - cs.width / 2.0), B - kBottomBand - cs.height,
                         TruncPixel(xc + cs.width / 2.0), B - kBottomBand},
                    centre, kAlignHCenter | kAlignVCenter);

    const double perDivisionTime = WaveformLayout::TimePerDivision(zoom);
    const double perDivisionSamples = WaveformLayout::SamplesPerDivision(zoom);
    auto labelFor = [&](int divisions) {
        if (timeMode) return TimeText(divisions * perDivisionTime);
        return SampleText(TruncToInt64(divisions * perDivisionSamples + static_cast<double>(fromTrigger)));
    };

    // Right of the centre, then left of it; the tick position is accumulated in single precision.
    float x = static_cast<float>(xc);
    for (int i = 0; x < R; ++i, x += kTickSpacing) {
        const bool major = i % kTicksPerDivision == 0;
        const int length = major ? kMajorTick : kMinorTick;
        canvas.DrawLine(static_cast<int>(x), B - length, static_cast<int>(x), B);
        if (major && i != 0)
            DrawTickLabel(canvas, ruler, x, B - kBottomBand, labelFor(i / kTicksPerDivision));
    }
    x = static_cast<float>(xc);
    for (int i = 0; x > L; ++i, x -= kTickSpacing) {
        const bool major = i % kTicksPerDivision == 0;
        const int length = major ? kMajorTick : kMinorTick;
        canvas.DrawLine(static_cast<int>(x), B - length, static_cast<int>(x), B);
        if (major && i != 0)
            DrawTickLabel(canvas, ruler, x, B - kBottomBand, labelFor(-(i / kTicksPerDivision)));
    }
    canvas.EndCachedArea();
    canvas.PopClip();
}

}  // namespace display
