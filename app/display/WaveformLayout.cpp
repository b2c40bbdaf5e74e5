// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry, rows, time base, horizontal origin and hit testing of the waveform window.
#include "display/WaveformLayout.h"

#include <algorithm>
#include <cmath>

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "base/DisplaySettings.h"
#include "base/PixelMath.h"
#include "base/SignalTable.h"
#include "display/MarkAccess.h"

namespace display {

namespace {

// Computes where everything in the waveform window lies and maps pointer positions back to rows,
// marks and samples. RebuildRows turns the display list into positioned rows, while
// ComputeTimeBase sets the pixels per sample and ComputeViewOrigin then places the cursor sample
// at the ruler's centre. The sample and x conversions and the mark hit test depend on that origin,
// so both must have run, in that order, after a zoom or cursor change. Hit tests leave their
// findings in the hit fields, which ResizeRow and the hit accessors read later.
constexpr int kMarkHitDistance = 10;
constexpr int kRowBorderDistance = 3;
constexpr int kExpandBoxLeft = 6;
constexpr int kExpandBoxSize = 12;
constexpr int kMinNameColumnX = 50;
constexpr int kMinWaveWidth = 100;

// Both scales follow 1-2-5 steps, three per decade. Level 4 has step 2 in decade 1, giving 200 ns
// or 20 samples per division.
struct ZoomTables {
    std::array<double, kZoomTableSize> time{};
    std::array<double, kZoomTableSize> samples{};
    ZoomTables() {
        static constexpr double kSteps[3] = {1.0, 2.0, 5.0};
        for (int k = 0; k < kZoomTableSize; ++k) {
            double m = kSteps[k % 3];
            time[k] = m * std::pow(10.0, k / 3 + 1) * 1e-9;
            samples[k] = m * std::pow(10.0, k / 3);
        }
    }
};

const ZoomTables& Tables() {
    static const ZoomTables tables;
    return tables;
}

int ClampZoomIndex(int k) {
    // Levels outside the table use its nearest end, so level −1 reads entry 0 and no caller can
    // index past the arrays.
    return std::clamp(k, 0, kZoomTableSize - 1);
}

}  // namespace

WaveformLayout::WaveformLayout() {
    Tables();
}

double WaveformLayout::TimePerDivision(int k) {
    return Tables().time[ClampZoomIndex(k)];
}
double WaveformLayout::SamplesPerDivision(int k) {
    return Tables().samples[ClampZoomIndex(k)];
}

Rect WaveformLayout::RulerRect() const {
    return Rect{client_.left + nameColumnWidth_, client_.top, client_.right, client_.top + kRulerHeight};
}

Rect WaveformLayout::NameColumnRect() const {
    return Rect{client_.left, client_.top, client_.left + nameColumnWidth_, client_.bottom};
}

Rect WaveformLayout::NamesRect() const {
    return Rect{client_.left, client_.top + kRulerHeight, client_.left + nameColumnWidth_ - kSplitterWidth,
                client_.bottom};
}

Rect WaveformLayout::WaveRect() const {
    return Rect{client_.left + nameColumnWidth_, client_.top + kRulerHeight, client_.right, client_.bottom};
}

std::int64_t WaveformLayout::SampleCount() const {
    return sources_.capture ? sources_.capture->SampleCount() : 0;
}

void WaveformLayout::SetFirstVisibleRow(int i) {
    firstVisibleRow_ = i;
    // Positions include the scroll offset, so scrolling needs a full layout even when the list is
    // unchanged.
    rowsStale_ = true;
}

void WaveformLayout::RebuildRows(const Rect& namesRect) {
    const DisplayList* list = sources_.list;
    if (!list) return;
    // The list pointer is compared as well as the revision, because a different list could carry
    // the same revision number.
    const bool stale = rowsStale_ || list != laidOutList_ || list->Revision() != laidOutRevision_;
    // Shortcut while a row is dragged: only the hit row's height changes and the rows below it
    // shift, so rows above keep their y. A stale layout skips this and rebuilds everything, which
    // picks up the new height as well.
    if (heightsStale_ && !stale) {
        if (hitRow_ >= 0 && hitRow_ < static_cast<int>(rows_.size()) && hitItem_ >= 0 &&
            hitItem_ < list->Count()) {
            rows_[hitRow_].height = list->items[hitItem_].height;
            for (std::size_t i = hitRow_ + 1; i < rows_.size(); ++i)
                rows_[i].y = rows_[i - 1].y + rows_[i - 1].height;
            rowsChanged_ = true;
        }
        heightsStale_ = false;
        return;
    }
    if (!stale) return;

    rows_.clear();
    int y = namesRect.top;
    for (int index = 0; index < list->Count(); ++index) {
        const DisplayItem& item = list->items[index];
        DisplayRow row;
        row.item = index;
        row.height = item.height;
        row.y = y;
        row.colour = item.colour;
        if (item.kind == kItemDecoder) {
            row.type = kRowDecoded;
            row.channel = item.channel;
            row.subject = item.id;
            rows_.push_back(row);
            y += row.height;
            continue;
        }
        // Without a signal table, or when no bus is found, the item still gets a bus row, with
        // subject −1 and no sub rows.
        const int busIndex = sources_.signalTable ? sources_.signalTable->FindBusIndex(item.id) : -1;
        std::array<int, kSignalCount> members{};
        int memberCount = 0;
        const BusEntry* bus = busIndex >= 0 ? &sources_.signalTable->buses[busIndex] : nullptr;
        if (bus) memberCount = SignalTable::CountMaskSignals(*bus, members);

        // A bus with a single member is shown as a plain signal row whose subject is the signal
        // number, not the bus index.
        if (memberCount == 1) {
            row.type = kRowSignal;
            row.subject = static_cast<int>(std::find(members.begin(), members.end(), 1) - members.begin());
            rows_.push_back(row);
            y += row.height;
            continue;
        }
        row.type = kRowBus;
        row.subject = busIndex;
        rows_.push_back(row);
        y += row.height;
        // Leaving here without members also protects the lastSubRow line below, which would
        // otherwise mark the bus row itself.
        if (!item.expanded || memberCount == 0) continue;
        const bool descending = bus->order == kMsbOnTop;
        for (int k = 0; k < kSignalCount; ++k) {
            // Always walks all signals, from the highest number down for MSB on top, and skips
            // those outside the bus.
            const int s = descending ? kSignalCount - 1 - k : k;
            if (!members[s]) continue;
            DisplayRow sub;
            sub.item = index;
            sub.type = kRowSignal;
            sub.subject = s;
            sub.subRow = 1;
            // Sub rows take the list's default height, so resizing the bus row does not change
            // them.
            sub.height = list->defaultRowHeight;
            sub.y = y;
            sub.colour = item.colour;
            rows_.push_back(sub);
            y += sub.height;
        }
        rows_.back().lastSubRow = 1;
    }

    const int count = static_cast<int>(rows_.size());
    // Clamped only now that the row count is known, since the list may have shrunk since the last
    // scroll.
    firstVisibleRow_ = count == 0 ? 0 : std::clamp(firstVisibleRow_, 0, count - 1);
    // Shifts all rows up so that the first visible one starts at the top of the names area. With
    // top 40, three rows of height 30 and first row 1, the y values become 10, 40 and 70.
    if (firstVisibleRow_ > 0) {
        int above = 0;
        for (int i = 0; i < firstVisibleRow_; ++i) above += rows_[i].height;
        for (DisplayRow& r : rows_) r.y -= above;
    }
    rowsChanged_ = true;
    laidOutList_ = list;
    laidOutRevision_ = list->Revision();
    rowsStale_ = false;
    heightsStale_ = false;  // every row took its item's height
}

void WaveformLayout::ComputeTimeBase(const TimeBaseInput& in) {
    const DisplaySettings* settings = sources_.settings;
    if (!settings) return;
    const int zoom = settings->GetZoom(in.Mode());
    if (in.Mode() == kTimeBaseTime) {
        // A period of 1.28 µs at level 9 (10 µs per division) gives 100 × 1.28 / 10 = 12.8 pixels
        // per sample.
        pixelsPerSample_ = kPixelsPerDivision * in.samplePeriod / TimePerDivision(zoom);
    } else {
        pixelsPerSample_ = kPixelsPerDivision / SamplesPerDivision(zoom);
        if (sources_.capture) cursorFromTrigger_ = sources_.capture->CursorFromTrigger();
    }
}

// Needs pixelsPerSample_ from ComputeTimeBase. The cursor sample sits at the ruler's centre, and
// the first drawn position is found by walking left from it.
void WaveformLayout::ComputeViewOrigin() {
    CaptureBuffer* capture = sources_.capture;
    if (!capture) return;
    const Rect ruler = RulerRect();
    const int xc = (ruler.left + ruler.right) / 2;
    const std::int64_t c = capture->Cursor();
    const double pps = pixelsPerSample_;
    if (!capture->compressed) {
        double x = xc;
        std::int64_t n = c;
        // Ends one sample beyond the ruler's left edge, or at sample 0. With a ruler from 100 to
        // 900, cursor 1000 and 100 pixels per sample, x goes from 500 to 0 and n ends at 995,
        // which puts sample 0 at −99500.
        while (n != 0) {
            x -= pps;
            n -= 1;
            if (x < ruler.left) break;
        }
        firstDrawnPosition_ = n;
        xOfFirstDrawnPosition_ = TruncToInt64(x);
        xOfSample0_ =
            TruncToInt64(static_cast<double>(xOfFirstDrawnPosition_) - static_cast<double>(n) * pps);
    } else {
        // In a compressed capture a position is not a sample number, so each x is derived from the
        // sample that the position stands for.
        std::int64_t p = capture->PositionOfSample(c);
        auto xOf = [&](std::int64_t pos) {
            return xc - static_cast<double>(c - capture->SampleAtPosition(pos)) * pps;
        };
        while (xOf(p) >= 0 && p > 0) p -= 2;
        firstDrawnPosition_ = p;
        xOfFirstDrawnPosition_ = TruncToInt64(xOf(p));
        xOfSample0_ = TruncToInt64(xc - static_cast<double>(c) * pps);
    }
    visibleSpan_ = pps > 0 ? TruncToInt64(ruler.Width() / pps) : 0;
}

double WaveformLayout::SampleToX(std::int64_t s) const {
    // The first drawn position is converted to a sample here and in XToSample alike; both must use
    // the same origin to stay each other's inverse.
    const std::int64_t first = sources_.capture ? sources_.capture->SampleAtPosition(firstDrawnPosition_) : 0;
    return static_cast<double>(s - first) * pixelsPerSample_ + static_cast<double>(xOfFirstDrawnPosition_);
}

std::int64_t WaveformLayout::XToSample(double x) const {
    const std::int64_t count = SampleCount();
    // A positive count also proves that the capture exists, which the next line relies on.
    if (count <= 0 || pixelsPerSample_ <= 0) return 0;
    const std::int64_t first = sources_.capture->SampleAtPosition(firstDrawnPosition_);
    // Whole samples from the origin: with first sample 40 at x 100 and 10 pixels per sample, x 125
    // gives 42. The result is clamped to the capture, so any x yields a valid sample.
    const double s = static_cast<double>(first) +
                     std::trunc((x - static_cast<double>(xOfFirstDrawnPosition_)) / pixelsPerSample_);
    return std::clamp<std::int64_t>(TruncToInt64(s), 0, count - 1);
}

std::int64_t WaveformLayout::PixelsToSamples(double dx) const {
    if (pixelsPerSample_ <= 0) return 0;
    return TruncToInt64(dx / pixelsPerSample_);
}

double WaveformLayout::EntrySpanWidth(std::int64_t a, std::int64_t b) const {
    const CaptureBuffer* capture = sources_.capture;
    if (!capture || !capture->compressed) return static_cast<double>(b - a) * pixelsPerSample_;
    if (a >= b) return 0.0;
    // Summed entry by entry, in order, so that box edges land on the same pixels however a
    // span is split; entries outside the memory count as run 0. Far outside it (no caller
    // goes there) the remaining entries are added at once.
    constexpr std::int64_t kEntriesSummedOneByOne = 4 * kCapturePairs;
    double width = 0.0;
    const std::int64_t last = std::min<std::int64_t>(b, a + kEntriesSummedOneByOne);
    for (std::int64_t k = a; k < last; ++k) {
        // The low 32 bits of a pair's second word hold the repeats after the first sample, so a
        // run of 4 is 5 samples wide.
        const std::uint64_t run =
            (k >= 0 && k < kCapturePairs) ? (capture->words[2 * k + 1] & 0xFFFFFFFFu) : 0;
        width += static_cast<double>(run + 1) * pixelsPerSample_;
    }
    if (last < b) width += static_cast<double>(b - last) * pixelsPerSample_;
    return width;
}

void WaveformLayout::ZoomAll(const TimeBaseInput& in) {
    DisplaySettings* settings = sources_.settings;
    CaptureBuffer* capture = sources_.capture;
    if (!settings || !capture) return;
    const std::int64_t count = capture->SampleCount();
    const int width = client_.Width();
    auto widthAt = [&](int k) -> std::int64_t {
        // Level 0 has no finer neighbour; width 0 keeps the loop from matching it, and it is
        // chosen by the default instead.
        if (k < 0) return 0;
        float f = in.Mode() == kTimeBaseTime
                      ? static_cast<float>((in.samplePeriod / TimePerDivision(k)) * kPixelsPerDivision)
                      : static_cast<float>(kPixelsPerDivision / SamplesPerDivision(k));
        return TruncToInt64(static_cast<double>(count) * static_cast<double>(f));
    };
    // The first level at which the capture fits. A capture exactly as wide as the window
    // fits too: with a strict test no level would qualify and the view would zoom all the way in.
    int chosen = 0;
    for (int k = 0; k < kZoomTableSize; ++k) {
        // Widths shrink as the level rises, so this finds the step where the capture goes from too
        // wide to fitting.
        if (widthAt(k) <= width && widthAt(k - 1) > width) {
            chosen = k;
            break;
        }
    }
    // The cursor is drawn at the ruler's centre, so the middle sample centres the whole capture.
    capture->SetCursor(TruncToInt64(static_cast<double>(count) * 0.5));
    settings->SetZoom(in.Mode(), chosen);
}

void WaveformLayout::ZoomIn(const TimeBaseInput& in) {
    // A lower level means less time or fewer samples per division, hence more pixels per sample.
    if (sources_.settings) sources_.settings->SetZoom(in.Mode(), sources_.settings->GetZoom(in.Mode()) - 1);
}

void WaveformLayout::ZoomOut(const TimeBaseInput& in) {
    if (sources_.settings) sources_.settings->SetZoom(in.Mode(), sources_.settings->GetZoom(in.Mode()) + 1);
}

std::int64_t WaveformLayout::ZoomAt(bool zoomIn, int x, const TimeBaseInput& in) {
    CaptureBuffer* capture = sources_.capture;
    if (!capture || !sources_.settings) return 0;
    // The layout is refreshed at the old zoom first, so that the anchor is the sample now under x.
    ComputeTimeBase(in);
    ComputeViewOrigin();
    const std::int64_t anchor = XToSample(x);
    zoomIn ? ZoomIn(in) : ZoomOut(in);
    ComputeTimeBase(in);
    const std::int64_t last = std::max<std::int64_t>(0, SampleCount() - 1);
    const Rect ruler = RulerRect();
    const int centre = (ruler.left + ruler.right) / 2;
    // First estimate from the distance to the centre: anchor 1000, x 60 pixels right of it and 2
    // pixels per sample gives cursor 970. The clamp makes the anchor drift from x near the
    // capture's ends.
    std::int64_t cursor = std::clamp<std::int64_t>(
        anchor - TruncToInt64(std::floor(static_cast<double>(x - centre) / pixelsPerSample_)), 0, last);
    // The origin is placed in whole pixels: a step or two puts the anchor back under x.
    constexpr int kCorrections = 3;
    for (int i = 0; i < kCorrections; ++i) {
        capture->SetCursor(cursor);
        ComputeViewOrigin();
        const std::int64_t under = XToSample(x);
        if (under == anchor) break;
        const std::int64_t next = std::clamp<std::int64_t>(cursor + (anchor - under), 0, last);
        // The clamp has stopped the cursor at an end of the capture, so further rounds would
        // change nothing.
        if (next == cursor) break;
        cursor = next;
    }
    // The loop may end with a cursor it has not applied yet, so the capture and the origin are
    // brought in line with the returned value.
    capture->SetCursor(cursor);
    ComputeViewOrigin();
    return cursor;
}

std::int64_t WaveformLayout::PanStep() const {
    constexpr int kStepsPerWidth = 10;
    const Rect wave = WaveRect();
    // A width of 800 at 2 pixels per sample gives 40 samples; at 200 pixels per sample the
    // quotient is 0 and the minimum of 1 keeps panning possible.
    return std::max<std::int64_t>(1, PixelsToSamples(static_cast<double>(wave.Width()) / kStepsPerWidth));
}

int WaveformLayout::TotalRowHeight() const {
    int total = 0;
    for (const DisplayRow& r : rows_) total += r.height;
    return total;
}

int WaveformLayout::VerticalScrollRange() const {
    const int visible = client_.Height() - kRulerHeight;
    if (TotalRowHeight() < visible) return 0;
    int n = 0;
    int bottom = 0;
    for (const DisplayRow& r : rows_) {
        bottom += r.height;
        // Counts the rows that end below the visible height: five rows of 30 in 100 pixels end at
        // 30, 60, 90, 120 and 150, so the range is 2. Heights are summed rather than read from y,
        // so scrolling does not affect the result.
        if (bottom > visible) ++n;
    }
    return n;
}

void WaveformLayout::ResetHit() {
    hitRow_ = -1;
    hitItem_ = -1;
    hitMark_ = -1;
    hitSubject_ = -1;
}

// The order of the tests sets the priority: marks come before the ruler check, so a mark can be
// taken in the ruler too, and before the wave area, which would otherwise claim every point there.
int WaveformLayout::HitTest(int x, int y) {
    ResetHit();
    if (!client_.Contains(x, y)) return kHitNothing;
    const int columnEdge = client_.left + nameColumnWidth_;
    if (x > columnEdge && sources_.marks) {
        const int marks = MarkCount(sources_.marks);
        for (int i = 0; i < marks; ++i) {
            const double mx = SampleToX(MarkPosition(*sources_.marks, i));
            // The first mark in list order within 9 whole pixels wins, even if a later one is
            // nearer.
            if (mx > x - kMarkHitDistance && mx < x + kMarkHitDistance) {
                hitMark_ = i;
                return kHitMark;
            }
        }
        for (const MarkLabel& label : markLabels_) {
            // Labels date from the last paint, so an index may exceed the current mark count and
            // is skipped.
            if (label.mark < 0 || label.mark >= marks || !label.r.Contains(x, y)) continue;
            hitMark_ = label.mark;
            return kHitMark;
        }
    }
    if (y < client_.top + kRulerHeight) return kHitNothing;
    if (x > columnEdge) return kHitWave;
    if (x > columnEdge - kSplitterWidth && x < columnEdge) return kHitSplitter;

    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const DisplayRow& row = rows_[i];
        if (!(row.y < y && y < row.y + row.height)) continue;
        if (row.type == kRowDecoded) continue;
        hitItem_ = row.item;
        hitRow_ = i;
        hitSubject_ = row.subject;
        if (row.subRow) return kHitSubRow;
        if (row.type == kRowSignal) {
            const DisplayList* list = sources_.list;
            const int busId =
                (list && row.item >= 0 && row.item < list->Count()) ? list->items[row.item].id : -1;
            // Replaces the signal number with the index of the item's bus, so that HitSubject
            // means a bus for every row name hit, as TakeContextTarget expects.
            hitSubject_ = sources_.signalTable ? sources_.signalTable->FindBusIndex(busId) : -1;
            return kHitRowName;
        }
        // The box is centred vertically: a row at y 40 with height 30 has it from y 49 up to and
        // including 60.
        const int boxTop = static_cast<int>(row.y + row.height / 2.0 - kExpandBoxSize / 2.0);
        const int bx = x - client_.left;
        if (bx >= kExpandBoxLeft && bx < kExpandBoxLeft + kExpandBoxSize && y >= boxTop &&
            y < boxTop + kExpandBoxSize)
            return kHitExpandBox;
        return kHitRowName;
    }
    ResetHit();
    return kHitNothing;
}

// Finds a row's lower border within 2 pixels and stores the row and item for ResizeRow. When it
// returns 0 the earlier hit fields stay as they were.
int WaveformLayout::HitTestRowBorder(int x, int y) {
    if (x > client_.left + nameColumnWidth_) return 0;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const DisplayRow& row = rows_[i];
        if (std::abs(row.y + row.height - y) >= kRowBorderDistance) continue;
        // Sub rows have no height of their own in the list, so their borders cannot be dragged.
        if (row.subRow) return 0;
        hitItem_ = row.item;
        hitRow_ = i;
        return 1;
    }
    return 0;
}

void WaveformLayout::ResizeRow(int x, int y) {
    DisplayList* list = sources_.list;
    // The hit indices come from an earlier hit test, and the list or rows may have shrunk since.
    if (!list || hitItem_ < 0 || hitItem_ >= list->Count() || hitRow_ < 0 ||
        hitRow_ >= static_cast<int>(rows_.size()))
        return;
    lastPointerX_ = x;
    lastPointerY_ = y;
    // Measured from the row's top: with the row at y 40, pointer y 100 gives 60, while y 50 gives
    // 10 and is raised to 23. The list changes at once, but the rows move only at the next
    // RebuildRows.
    list->items[hitItem_].height = std::max(y - rows_[hitRow_].y, kMinRowHeight);
    heightsStale_ = true;
}

void WaveformLayout::SetNameColumnWidth(int x) {
    // Positions out of range are ignored, not clamped, so the last valid width stays. A client
    // area from 0 to 800 accepts x from 50 to 700.
    if (x < client_.left + kMinNameColumnX || x > client_.right - kMinWaveWidth) return;
    nameColumnWidth_ = x - client_.left;
}

}  // namespace display
