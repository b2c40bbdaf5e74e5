// SPDX-License-Identifier: GPL-3.0-or-later
// The dotted division grid of the wave area and the trigger line.
#include "display/GridTrigger.h"

#include "base/CaptureBuffer.h"
#include "base/DisplaySettings.h"
#include "base/PixelMath.h"
#include "display/Marks.h"

namespace display {

// Paints the vertical grid and the trigger line, each behind its own setting. The grid depends
// only on the area's edges, while the trigger also needs captured data and gets its x from the
// layout.
void DrawGrid(Canvas& canvas, const PaintContext& ctx, const Rect& area) {
    if (!ctx.settings.showGrid) return;
    canvas.SetPen(ctx.settings.gridColour, PenStyle::Dot);
    const int xc = (area.left + area.right) / 2;
    for (int x = xc; x < area.right; x += kPixelsPerDivision) canvas.DrawLine(x, area.top, x, area.bottom);
    // Starts one division left of the centre, whose line the first loop has already drawn.
    for (int x = xc - kPixelsPerDivision; x > area.left; x -= kPixelsPerDivision)
        canvas.DrawLine(x, area.top, x, area.bottom);
}

void DrawTrigger(Canvas& canvas, const PaintContext& ctx, const Rect& wave) {
    if (!ctx.settings.showTrigger || !ctx.hasData) return;
    const double x = ctx.layout.SampleToX(ctx.capture.triggerSample);
    if (x < wave.left || x > wave.right) return;
    canvas.SetPen(ctx.settings.triggerColour);
    const int xi = TruncPixel(x);
    canvas.DrawLine(xi, wave.top, xi, wave.bottom);
    // Only the label may shift, to clear neighbouring mark labels; the line stays at x.
    DrawMarkerLabel(canvas, ctx, PlacedCentre(PlaceMarkerLabels(canvas, ctx, wave), -1, x), "T",
                    ctx.settings.triggerColour);
}

}  // namespace display
