// SPDX-License-Identifier: GPL-3.0-or-later
// The mark lines across the wave area and the marker labels in the ruler.
#include "display/Marks.h"

#include <algorithm>
#include <utility>

#include "base/CaptureBuffer.h"
#include "base/DisplaySettings.h"
#include "base/PixelMath.h"
#include "display/MarkAccess.h"

namespace display {

namespace {

constexpr double kLabelGap = 3.0;  // pixels between labels set side by side

Font MarkerFont() {
    return Font{"Arial", kMarkerFontHeight, kFontWeightBold};
}

// Labels set side by side: a run of them, centred on the middle of their lines.
struct LabelRun {
    std::size_t first = 0, end = 0;
    double width = 0.0;  // the labels' widths and the gaps between them
    double lineSum = 0.0;
    double Left() const { return lineSum / static_cast<double>(end - first) - width / 2.0; }
};

}  // namespace

std::vector<PlacedLabel> PlaceMarkerLabels(Canvas& canvas, const PaintContext& ctx, const Rect& wave) {
    std::vector<PlacedLabel> placed;
    std::vector<double> widths;
    if (!ctx.hasData) return placed;
    FontScope restore(canvas);
    canvas.SetFont(MarkerFont());
    auto add = [&](int mark, double x, const std::string& text) {
        if (x < wave.left || x > wave.right) return;
        placed.push_back(PlacedLabel{mark, x, x});
        widths.push_back(canvas.MeasureText(text).width);
    };
    if (ctx.settings.showTrigger) add(-1, ctx.layout.SampleToX(ctx.capture.triggerSample), "T");
    if (ctx.settings.showMark && ctx.marks) {
        const std::int64_t last = ctx.capture.SampleCount() - 1;
        for (int i = 0; i < MarkCount(ctx.marks); ++i)
            add(i, ctx.layout.SampleToX(std::min(MarkPosition(*ctx.marks, i), last)),
                MarkName(*ctx.marks, i));
    }
    // In the order of their lines; equal lines keep the drawing order.
    std::vector<std::size_t> order(placed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return placed[a].line < placed[b].line; });

    // Each label starts as a run of its own; a run overlapping the one before joins it,
    // until no two runs overlap.
    std::vector<LabelRun> runs;
    for (std::size_t k = 0; k < order.size(); ++k) {
        runs.push_back(LabelRun{k, k + 1, widths[order[k]], placed[order[k]].line});
        while (runs.size() > 1) {
            LabelRun& before = runs[runs.size() - 2];
            const LabelRun& after = runs.back();
            if (before.Left() + before.width + kLabelGap <= after.Left()) break;
            before.end = after.end;
            before.width += kLabelGap + after.width;
            before.lineSum += after.lineSum;
            runs.pop_back();
        }
    }
    const Rect& strip = ctx.layout.RulerLabelStrip();
    for (const LabelRun& run : runs) {
        if (run.end - run.first < 2) continue;  // alone: on its line, as always
        double left = run.Left();
        left = std::max(std::min(left, static_cast<double>(strip.right) - run.width),
                        static_cast<double>(strip.left));
        for (std::size_t k = run.first; k < run.end; ++k) {
            const double w = widths[order[k]];
            placed[order[k]].centre = left + w / 2.0;
            left += w + kLabelGap;
        }
    }
    return placed;
}

double PlacedCentre(const std::vector<PlacedLabel>& placed, int mark, double line) {
    for (const PlacedLabel& p : placed)
        if (p.mark == mark) return p.centre;
    return line;
}

void DrawMarks(Canvas& canvas, const PaintContext& ctx, const Rect& wave) {
    ctx.layout.SetMarkLabels({});
    if (!ctx.settings.showMark || !ctx.hasData || !ctx.marks) return;
    const std::int64_t last = ctx.capture.SampleCount() - 1;
    const int count = MarkCount(ctx.marks);
    const std::vector<PlacedLabel> placed = PlaceMarkerLabels(canvas, ctx, wave);
    std::vector<WaveformLayout::MarkLabel> labels;
    for (int i = 0; i < count; ++i) {
        // A mark past the last sample stands at it (the view moves it there between paints).
        const double x = ctx.layout.SampleToX(std::min(MarkPosition(*ctx.marks, i), last));
        if (x < wave.left || x > wave.right) continue;
        const Colour colour = MarkColour(*ctx.marks, i);
        canvas.SetPen(colour);
        const int xi = TruncPixel(x);
        canvas.DrawLine(xi, wave.top, xi, wave.bottom);
        labels.push_back(
            {i, DrawMarkerLabel(canvas, ctx, PlacedCentre(placed, i, x), MarkName(*ctx.marks, i), colour)});
    }
    ctx.layout.SetMarkLabels(std::move(labels));
}

Rect DrawMarkerLabel(Canvas& canvas, const PaintContext& ctx, double x, const std::string& text,
                     Colour colour) {
    FontScope restore(canvas);
    canvas.SetFont(MarkerFont());
    canvas.SetTextColour(colour);
    const TextSize size = canvas.MeasureText(text);
    const Rect& strip = ctx.layout.RulerLabelStrip();
    const Rect r{TruncPixel(x - size.width / 2.0), strip.bottom - size.height,
                 TruncPixel(x + size.width / 2.0), strip.bottom};
    canvas.DrawText(r, text, kAlignHCenter);
    return r;
}

}  // namespace display
