// SPDX-License-Identifier: GPL-3.0-or-later
// One paint of the waveform window: background, ruler, name column, wave area, trigger, marks.
#include "display/WaveformPainter.h"

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "base/DisplaySettings.h"
#include "base/SignalTable.h"
#include "display/BusRow.h"
#include "display/DecodedRowHook.h"
#include "display/GridTrigger.h"
#include "display/Marks.h"
#include "display/NameColumn.h"
#include "display/Ruler.h"
#include "display/SignalTrace.h"

namespace display {

namespace {

// Painting happens on the user-interface thread only; a paint started from inside a
// paint (a nested event loop) returns at once.
bool g_painting = false;

class PaintGuard {
  public:
    PaintGuard() : entered_(!g_painting) {
        if (entered_) g_painting = true;
    }
    ~PaintGuard() {
        if (entered_) g_painting = false;
    }
    bool Entered() const { return entered_; }

  private:
    bool entered_;
};

void DrawWaveArea(Canvas& canvas, const PaintContext& ctx) {
    const Rect wave = ctx.layout.WaveRect();
    const Rect local{0, 0, wave.Width(), wave.Height()};
    canvas.SetOrigin(wave.left, wave.top);
    canvas.PushClip(local);
    // The area already holds the background fill of the paint; no second fill is needed.
    const auto& rows = ctx.layout.Rows();
    for (int i = ctx.layout.FirstVisibleRow(); i < static_cast<int>(rows.size()); ++i) {
        const Rect band{local.left, rows[i].y - wave.top, local.right, rows[i].y + rows[i].height - wave.top};
        if (band.top >= local.bottom) break;  // below the window: clipped away in any case
        DrawRowWave(canvas, ctx, i, band);
    }
    DrawGrid(canvas, ctx, local);
    canvas.PopClip();
    canvas.SetOrigin(0, 0);
}

}  // namespace

void DrawRowWave(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& band) {
    const DisplayRow& row = ctx.layout.Rows()[rowIndex];
    switch (row.type) {
        case kRowSignal:
            DrawSignalTrace(canvas, ctx, row, band);
            break;
        case kRowBus:
            DrawBusWaveCell(canvas, ctx, row, band);
            break;
        case kRowDecoded:
            if (ctx.decoded) ctx.decoded->DrawWaveCell(canvas, ctx, rowIndex, band);
            break;
        default:
            break;
    }
}

bool PaintWaveform(Canvas& canvas, WaveformLayout& layout, const PaintInputs& inputs) {
    PaintGuard guard;
    if (!guard.Entered()) return false;
    const WaveformSources& src = layout.Sources();
    if (!src.capture || !src.signalTable || !src.list || !src.settings) return false;

    PaintContext ctx{layout,        *src.capture, *src.signalTable, *src.list,
                     *src.settings, src.marks,    inputs.timeBase};
    ctx.liveLevels = inputs.liveLevels;
    ctx.hasData = src.capture->hasData != 0;
    ctx.decoded = inputs.decoded;
    ctx.mergeColumns = inputs.mergeColumns;
    ctx.nameColumnColour = inputs.nameColumnColour;

    const Rect client = layout.ClientRect();
    canvas.SetOrigin(0, 0);
    canvas.PushClip(client);
    // The ruler and the name column fill their own rectangles; the background colour is
    // therefore only ever seen in the wave area, which is all that is filled with it.
    canvas.FillRect(layout.WaveRect(), src.settings->waveBackColour);
    DrawRuler(canvas, ctx, layout.RulerRect());
    DrawNameColumn(canvas, ctx, layout.NameColumnRect());
    if (ctx.hasData) DrawWaveArea(canvas, ctx);
    const Rect wave = layout.WaveRect();
    DrawTrigger(canvas, ctx, wave);
    DrawMarks(canvas, ctx, wave);
    canvas.PopClip();
    return true;
}

}  // namespace display
