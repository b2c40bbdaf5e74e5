// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry, rows, time base, horizontal origin and hit testing of the waveform window.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Canvas.h"
#include "base/DisplaySettings.h"
#include "display/DisplayRow.h"

class CaptureBuffer;
class SignalTable;
class DisplayList;
class MarkManager;

namespace display {

constexpr int kRulerHeight = 40;
constexpr int kSplitterWidth = 7;
constexpr int kInitialNameColumnWidth = 100;
constexpr int kZoomTableSize = 30;
constexpr int kPixelsPerDivision = 100;
constexpr int kMinRowHeight = 23;

// Hit test results.
enum HitCode : int {
    kHitNothing = -1,
    kHitExpandBox = 0,
    kHitRowName = 1,
    kHitSubRow = 2,
    kHitWave = 3,
    kHitSplitter = 5,
    kHitMark = 6,
};

// What the window shows; the document owns all of it.
struct WaveformSources {
    CaptureBuffer* capture = nullptr;
    SignalTable* signalTable = nullptr;
    DisplayList* list = nullptr;
    DisplaySettings* settings = nullptr;
    MarkManager* marks = nullptr;  // may be null: no marks
};

// Time-base inputs of the capture shown, for one paint or one zoom.
struct TimeBaseInput {
    double samplePeriod = 1.28e-6;  // seconds per sample at the capture's rate
    bool externalClock = false;
    TimeBaseMode Mode() const { return TimeBaseModeOf(externalClock); }
};

class WaveformLayout {
  public:
    WaveformLayout();

    void SetSources(const WaveformSources& s) { sources_ = s; }
    const WaveformSources& Sources() const { return sources_; }

    void SetClientRect(const Rect& r) { client_ = r; }
    const Rect& ClientRect() const { return client_; }

    int NameColumnWidth() const { return nameColumnWidth_; }
    Rect RulerRect() const;
    Rect NameColumnRect() const;
    Rect NamesRect() const;  // name column below the ruler, without the splitter
    Rect WaveRect() const;

    // Lays the rows out again when the display list changed since the last layout (its
    // revision), the rows were invalidated, or only a row's height changed (ResizeRow).
    void RebuildRows(const Rect& namesRect);
    // The next RebuildRows lays every row out again.
    void InvalidateRows() { rowsStale_ = true; }
    // A row's height changed by ResizeRow and not yet laid out.
    bool HeightsStale() const { return heightsStale_; }
    const std::vector<DisplayRow>& Rows() const { return rows_; }
    bool RowsChanged() const { return rowsChanged_; }
    void ClearRowsChanged() { rowsChanged_ = false; }
    int FirstVisibleRow() const { return firstVisibleRow_; }
    // Invalidates the rows so the next paint lays them out from row i.
    void SetFirstVisibleRow(int i);

    // Pixels per sample, from the capture's clock and the zoom level of its mode.
    void ComputeTimeBase(const TimeBaseInput& in);
    // Where the cursor sample and the first drawn position lie.
    void ComputeViewOrigin();

    double PixelsPerSample() const { return pixelsPerSample_; }
    std::int64_t XOfSample0() const { return xOfSample0_; }
    std::int64_t FirstDrawnPosition() const { return firstDrawnPosition_; }
    std::int64_t XOfFirstDrawnPosition() const { return xOfFirstDrawnPosition_; }
    std::int64_t CursorFromTrigger() const { return cursorFromTrigger_; }
    std::int64_t VisibleSpan() const { return visibleSpan_; }

    double SampleToX(std::int64_t s) const;
    std::int64_t XToSample(double x) const;
    std::int64_t PixelsToSamples(double dx) const;
    // x distance between entries a and b (plain words or compressed pairs).
    double EntrySpanWidth(std::int64_t a, std::int64_t b) const;

    // Each changes the zoom level of the mode `in` is drawn in.
    void ZoomAll(const TimeBaseInput& in);
    void ZoomIn(const TimeBaseInput& in);
    void ZoomOut(const TimeBaseInput& in);
    // One level in or out that keeps the sample under x (in the wave area) under x, as far as
    // the capture's ends allow: returns the cursor that does so and leaves the layout there
    // (the caller stores the cursor in the document).
    std::int64_t ZoomAt(bool zoomIn, int x, const TimeBaseInput& in);
    // The samples one pan step moves (a wheel notch, an arrow key): a tenth of the wave
    // area's width, at least one.
    std::int64_t PanStep() const;

    int TotalRowHeight() const;
    int VerticalScrollRange() const;

    int HitTest(int x, int y);
    int HitTestRowBorder(int x, int y);
    void ResizeRow(int x, int y);
    void SetNameColumnWidth(int x);

    int HitRow() const { return hitRow_; }
    int HitItem() const { return hitItem_; }
    int HitMark() const { return hitMark_; }
    int HitSubject() const { return hitSubject_; }

    // The ruler's label strip, where marker labels go; set by each ruler pass.
    void SetRulerLabelStrip(const Rect& r) { rulerLabelStrip_ = r; }
    const Rect& RulerLabelStrip() const { return rulerLabelStrip_; }
    // Where each mark's label was drawn (mark index and rectangle; set by each paint of the
    // marks), so that a label set beside its line still takes the mark by a click or drag.
    struct MarkLabel {
        int mark = -1;
        Rect r;
    };
    void SetMarkLabels(std::vector<MarkLabel> labels) { markLabels_ = std::move(labels); }

    static double TimePerDivision(int k);
    static double SamplesPerDivision(int k);

    const char* NameFontFace() const { return "Arial"; }
    float NameFontSize() const { return nameFontSize_; }
    // The bold font of every name in the name column.
    Font NameFont() const { return Font{NameFontFace(), static_cast<int>(nameFontSize_), kFontWeightBold}; }

  private:
    void ResetHit();
    std::int64_t SampleCount() const;

    WaveformSources sources_;
    Rect client_;
    int nameColumnWidth_ = kInitialNameColumnWidth;
    float nameFontSize_ = 15.0f;

    double pixelsPerSample_ = 2.0;
    std::int64_t xOfSample0_ = 0;
    std::int64_t firstDrawnPosition_ = 0;
    std::int64_t xOfFirstDrawnPosition_ = 0;
    std::int64_t cursorFromTrigger_ = 0;
    std::int64_t visibleSpan_ = 1;

    int firstVisibleRow_ = 0;
    std::vector<DisplayRow> rows_;
    bool rowsChanged_ = false;
    // What the rows were laid out from: the list and its revision.
    const DisplayList* laidOutList_ = nullptr;
    std::uint64_t laidOutRevision_ = 0;
    bool rowsStale_ = true;
    bool heightsStale_ = false;

    int hitRow_ = -1;
    int hitItem_ = -1;
    int hitMark_ = -1;
    int hitSubject_ = -1;
    Rect rulerLabelStrip_;
    std::vector<MarkLabel> markLabels_;
    int lastPointerX_ = 0;
    int lastPointerY_ = 0;
};

}  // namespace display
