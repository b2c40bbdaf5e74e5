// SPDX-License-Identifier: GPL-3.0-or-later
// Rows, time base, origin, mapping, zoom, scroll range and hit tests of the waveform window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "LayoutFixture.h"
#include "display/WaveformLayout.h"

using display::DisplayRow;
using display::WaveformLayout;

namespace {

// The shift is done on a 64-bit one because the masks reach signals above 31, such as Bit(33);
// shifting a plain int that far would be undefined. s must lie in 0 … 63.
constexpr uint64_t Bit(int s) {
    return uint64_t{1} << s;
}

// A bus with a single signal has nothing to expand, so it gets one signal row whose subject is the
// signal number (7, from the mask), not the bus's index.
TEST(RebuildRows, OneSignalBusIsASignalRowAndExpandingChangesNothing) {
    LayoutFixture f;
    const int item = f.AddBus(Bit(7), kLsbOnTop, kStyleDigital, 40, false, Rgb(1, 2, 3));
    f.Rebuild();
    ASSERT_EQ(f.layout.Rows().size(), 1u);
    const DisplayRow& r = f.layout.Rows()[0];
    EXPECT_EQ(r.type, display::kRowSignal);
    EXPECT_EQ(r.subject, 7);
    EXPECT_EQ(r.subRow, 0);
    EXPECT_EQ(r.height, 40);
    // The first row starts right below the 40-pixel ruler; that its height is also 40 is chance.
    EXPECT_EQ(r.y, 40);
    EXPECT_EQ(r.colour, Rgb(1, 2, 3));
    f.list.SetExpanded(item, 1);
    f.Rebuild();
    EXPECT_EQ(f.layout.Rows().size(), 1u);
}

// Expanding a bus adds one row per set mask bit below the bus's own row. Members inherit the bus's
// colour but not its height, and the order setting alone decides whether they run from the lowest
// or the highest signal.
TEST(RebuildRows, ExpandedBusListsMembersByOrderWithDefaultHeights) {
    struct Case {
        uint8_t order;
        std::vector<int> expected;
    };
    // Signal 33 makes sure that members are also found in the upper half of the 64-bit mask.
    const uint64_t mask = Bit(0) | Bit(5) | Bit(20) | Bit(33);
    for (const Case& c : {Case{kLsbOnTop, {0, 5, 20, 33}}, Case{kMsbOnTop, {33, 20, 5, 0}}}) {
        LayoutFixture f;
        f.AddBus(mask, c.order, kStyleDigital, 50, true, Rgb(9, 8, 7));
        f.AddBus(Bit(1) | Bit(2));  // a collapsed bus after it
        f.Rebuild();
        const auto& rows = f.layout.Rows();
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0].type, display::kRowBus);
        EXPECT_EQ(rows[0].subject, 0);
        // Running top of the expected rows: ruler 40 plus the bus row's 50 gives 90 for the first
        // member. Four members of 23 pixels then put the next bus at 182.
        int y = 40 + 50;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const DisplayRow& sub = rows[1 + i];
            EXPECT_EQ(sub.type, display::kRowSignal);
            EXPECT_EQ(sub.subject, c.expected[i]) << "order " << int(c.order) << " member " << i;
            EXPECT_EQ(sub.subRow, 1);
            EXPECT_EQ(sub.height, 23);
            EXPECT_EQ(sub.y, y);
            EXPECT_EQ(sub.colour, Rgb(9, 8, 7));
            // Only the final member carries the flag, so a row can be recognised as the end of its
            // bus without looking at the next one.
            EXPECT_EQ(sub.lastSubRow, i + 1 == c.expected.size() ? 1 : 0);
            y += 23;
        }
        EXPECT_EQ(rows[5].type, display::kRowBus);
        EXPECT_EQ(rows[5].subject, 1);
        EXPECT_EQ(rows[5].y, y);
        EXPECT_EQ(rows[5].lastSubRow, 0);
    }
}

// Scrolling moves whole rows: the first visible row gets the names' top as its y, and the rows
// above it keep their places in the list with smaller y values.
TEST(RebuildRows, FirstVisibleRowStartsAtTheNamesTopAndIsClamped) {
    LayoutFixture f;
    f.AddBus(Bit(1), kLsbOnTop, kStyleDigital, 30);
    f.AddBus(Bit(2), kLsbOnTop, kStyleDigital, 50);
    f.AddBus(Bit(3), kLsbOnTop, kStyleDigital, 70);
    f.layout.SetFirstVisibleRow(2);
    f.Rebuild();
    // Rows 0 and 1 are 30 + 50 = 80 pixels high together, so row 0 lands at −40, row 1 at −10 and
    // row 2 at 40.
    EXPECT_EQ(f.layout.Rows()[0].y, 40 - 80);
    EXPECT_EQ(f.layout.Rows()[1].y, 40 - 50);
    EXPECT_EQ(f.layout.Rows()[2].y, 40);
    // An index past the end is pulled back to the last row by the rebuild, and to 0 when the list
    // is empty, so it never stays beyond the rows.
    f.layout.SetFirstVisibleRow(9);
    f.Rebuild();
    EXPECT_EQ(f.layout.FirstVisibleRow(), 2);
    f.list.Clear();
    f.Rebuild();
    EXPECT_EQ(f.layout.FirstVisibleRow(), 0);
}

// A decoder item becomes a decoded row that carries its decoder index and channel. A bus item
// whose id is not found still gets a row, with subject −1, so code that reads the subject must
// expect that value.
TEST(RebuildRows, DecoderItemsAndVanishedBuses) {
    LayoutFixture f;
    f.list.Insert(kItemDecoder, 2, -1, 23, 1, Rgb(5, 5, 5), 0);
    f.list.Insert(kItemBus, 77, -1, 30, 0, Rgb(5, 5, 5), 1);  // no bus with id 77
    f.Rebuild();
    ASSERT_EQ(f.layout.Rows().size(), 2u);
    EXPECT_EQ(f.layout.Rows()[0].type, display::kRowDecoded);
    EXPECT_EQ(f.layout.Rows()[0].subject, 2);
    EXPECT_EQ(f.layout.Rows()[0].channel, 1);
    EXPECT_EQ(f.layout.Rows()[1].type, display::kRowBus);
    EXPECT_EQ(f.layout.Rows()[1].subject, -1);
    EXPECT_EQ(f.layout.Rows()[1].lastSubRow, 0);
}

TEST(RebuildRows, NothingHappensUnlessDirty) {
    LayoutFixture f;
    f.AddBus(Bit(1) | Bit(2));
    f.Rebuild();
    f.layout.ClearRowsChanged();
    f.list.items[0].height = 99;
    // Called on the layout directly after a bare field write, which marks nothing as changed. The
    // row therefore keeps its old height of 30, and the changed flag stays clear.
    f.layout.RebuildRows(f.layout.NamesRect());
    EXPECT_FALSE(f.layout.RowsChanged());
    EXPECT_EQ(f.layout.Rows()[0].height, 30);
}

// A division is 100 pixels wide, so pixels per sample are 100 · period / time per division, or 100
// / samples per division with an external clock. For example 2 ns at 10 ns per division gives 20
// pixels, and level 5 (50 samples) gives 2; the period plays no part in the second.
TEST(TimeBase, PixelsPerSampleInBothModes) {
    struct Case {
        bool external;
        double period;
        int zoomTime, zoomSample;
        double pps;
        int32_t mode;
    };
    for (const Case& c : {Case{false, 1.28e-6, 1, 5, 100 * 1.28e-6 / 20e-9, kTimeBaseTime},
                          Case{false, 2e-9, 0, 5, 20.0, kTimeBaseTime},
                          Case{false, 1e-8, 29, 5, 100 * 1e-8 / 50.0, kTimeBaseTime},
                          Case{true, 1.28e-6, 1, 5, 2.0, kTimeBaseSamples},
                          Case{true, 1.28e-6, 1, 0, 100.0, kTimeBaseSamples}}) {
        LayoutFixture f;
        f.settings.zoomTime = c.zoomTime;
        f.settings.zoomSample = c.zoomSample;
        f.capture.cursor = 1500;
        f.capture.triggerSample = 1000;
        const display::TimeBaseInput in{c.period, c.external};
        const DisplaySettings before = f.settings;
        f.layout.ComputeTimeBase(in);
        EXPECT_DOUBLE_EQ(f.layout.PixelsPerSample(), c.pps);
        EXPECT_EQ(in.Mode(), c.mode);
        // Computing the time base only reads the settings; it must not alter the stored zoom of
        // either mode.
        EXPECT_EQ(f.settings, before);
        if (c.external) {
            // Cursor 1500 minus trigger 1000, in samples.
            EXPECT_EQ(f.layout.CursorFromTrigger(), 500);
        }
    }
}

// Three levels make a decade. Level 29 is nine full decades plus the third step: 5 · 10⁹ times the
// first entry, so 10 ns becomes 50 s and 1 sample becomes 5e9.
TEST(ZoomTables, DivisionsRunThroughOneTwoFive) {
    EXPECT_DOUBLE_EQ(WaveformLayout::TimePerDivision(0), 10e-9);
    EXPECT_DOUBLE_EQ(WaveformLayout::TimePerDivision(1), 20e-9);
    EXPECT_DOUBLE_EQ(WaveformLayout::TimePerDivision(2), 50e-9);
    EXPECT_DOUBLE_EQ(WaveformLayout::TimePerDivision(3), 100e-9);
    EXPECT_DOUBLE_EQ(WaveformLayout::TimePerDivision(29), 50.0);
    EXPECT_DOUBLE_EQ(WaveformLayout::SamplesPerDivision(0), 1);
    EXPECT_DOUBLE_EQ(WaveformLayout::SamplesPerDivision(5), 50);
    EXPECT_DOUBLE_EQ(WaveformLayout::SamplesPerDivision(29), 5e9);
}

// With the cursor on sample 0 the capture starts at the centre, x 600, and nothing lies to its
// left to step back over. The span still counts the full wave area: 1000 pixels / 2 = 500 samples.
TEST(ViewOrigin, UncompressedCursorAtZeroNeedsNoWalk) {
    LayoutFixture f;
    f.TwoPixelsPerSample(0);
    EXPECT_EQ(f.layout.XOfSample0(), 600);
    EXPECT_EQ(f.layout.FirstDrawnPosition(), 0);
    EXPECT_DOUBLE_EQ(f.layout.SampleToX(0), 600.0);
    EXPECT_EQ(f.layout.VisibleSpan(), 500);
}

TEST(ViewOrigin, UncompressedCursorInTheMiddleSitsAtTheCentre) {
    LayoutFixture f;
    f.TwoPixelsPerSample(1024);
    // The walk stops at the first x left of the ruler: 600 − 2·251 = 98.
    EXPECT_EQ(f.layout.FirstDrawnPosition(), 1024 - 251);
    // After 250 steps x is 100, which is the area's edge and not yet left of it, so one more step
    // is taken. Drawing thus starts just outside and leaves no gap at the edge.
    EXPECT_EQ(f.layout.XOfFirstDrawnPosition(), 98);
    EXPECT_EQ(f.layout.XOfSample0(), 98 - 773 * 2);
    EXPECT_DOUBLE_EQ(f.layout.SampleToX(1024), 600.0);
    EXPECT_DOUBLE_EQ(f.layout.SampleToX(1025), 602.0);
}

// Compressed captures store pairs of words, a value and then its run length minus one. A drawn
// position must therefore be even, or a run length would be read as signal levels.
TEST(ViewOrigin, CompressedFirstPositionIsEvenAndAtOrLeftOfTheCursorEntry) {
    LayoutFixture f;
    f.capture.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) f.capture.words[2 * p + 1] = p % 5;  // runs of 1 … 5
    // The run lengths were written straight into the words, so the total has to be recounted
    // before the loop below asks for the last sample.
    f.capture.RecountSamples();
    for (int64_t cursor : {int64_t{0}, int64_t{1}, int64_t{777}, f.capture.SampleCount() - 1}) {
        f.TwoPixelsPerSample(cursor);
        const int64_t first = f.layout.FirstDrawnPosition();
        EXPECT_EQ(first % 2, 0) << cursor;
        EXPECT_LE(first, f.capture.PositionOfSample(cursor)) << cursor;
        EXPECT_GE(first, 0);
        EXPECT_NEAR(f.layout.SampleToX(cursor), 600.0, 1.0) << cursor;
        EXPECT_EQ(f.layout.XOfSample0(), static_cast<int64_t>(600 - cursor * 2));
    }
}

// Positions outside the capture give its first or last sample instead of an invalid index.
// Distances, unlike positions, are signed and cut towards zero: −7 pixels are −3.5 samples and
// give −3, where rounding down would give −4.
TEST(Mapping, XToSampleClampsAndPixelsToSamplesTruncates) {
    LayoutFixture f;
    f.TwoPixelsPerSample(1024);
    EXPECT_EQ(f.layout.XToSample(600.0), 1024);
    EXPECT_EQ(f.layout.XToSample(603.9), 1025);
    EXPECT_EQ(f.layout.XToSample(-1e9), 0);
    EXPECT_EQ(f.layout.XToSample(1e9), 2047);
    EXPECT_EQ(f.layout.PixelsToSamples(7.0), 3);
    EXPECT_EQ(f.layout.PixelsToSamples(-7.0), -3);
}

TEST(Mapping, EntrySpanWidthSumsCompressedRuns) {
    LayoutFixture f;
    f.TwoPixelsPerSample(0);
    // The end entry is exclusive: entries 10 … 14 are five samples of 2 pixels.
    EXPECT_DOUBLE_EQ(f.layout.EntrySpanWidth(10, 15), 10.0);
    f.capture.compressed = 1;
    f.capture.words[1] = 9;                        // pair 0: 10 samples
    f.capture.words[3] = 0;                        // pair 1: 1 sample
    f.capture.words[5] = (uint64_t{1} << 32) | 2;  // pair 2: 3 samples (low 32 bits)
    EXPECT_DOUBLE_EQ(f.layout.EntrySpanWidth(0, 3), (10 + 1 + 3) * 2.0);
    EXPECT_DOUBLE_EQ(f.layout.EntrySpanWidth(3, 3), 0.0);
    // An empty or reversed range has no width, rather than a negative one.
    EXPECT_DOUBLE_EQ(f.layout.EntrySpanWidth(5, 2), 0.0);
    // Entries beyond the memory count as run 0.
    EXPECT_DOUBLE_EQ(f.layout.EntrySpanWidth(1023, 1026), (1 + 1 + 1) * 2.0);
}

TEST(Mapping, EntrySpanWidthAddsEntriesOneByOneInOrder) {
    // At a fractional width a sum of entries differs from one multiplication in its last
    // bit, which moves a truncated box edge by a pixel; the decoders rely on the sum.
    LayoutFixture f;
    // Level 3 with this period gives about 0.1 pixel per sample, a width that binary floating
    // point can't hold exactly, so repeated addition and multiplication drift apart.
    f.settings.zoomTime = 3;
    f.layout.ComputeTimeBase(
        display::TimeBaseInput{0.1 * display::WaveformLayout::TimePerDivision(3) / 100, false});
    const double w = f.layout.PixelsPerSample();
    f.capture.compressed = 1;  // every pair a run of one sample
    double sum = 0.0;
    for (int k = 0; k < 10; ++k) sum += 1.0 * w;
    ASSERT_NE(sum, 10.0 * w);  // the case shows the difference
    // Compared exactly on purpose: EXPECT_DOUBLE_EQ tolerates a few last-place units and would
    // accept the multiplied value too.
    EXPECT_EQ(f.layout.EntrySpanWidth(0, 10), sum);
}

// ZoomAll picks the deepest zoom at which the whole capture fits the client width, whatever the
// level was before, and puts the cursor on the middle sample, 2048 / 2.
TEST(ZoomAll, TypicalCaptureAndOneThatFitsAtLevelZero) {
    LayoutFixture f;
    f.layout.SetClientRect(display::Rect{0, 0, 1000, 600});
    f.settings.zoomTime = 3;
    f.layout.ZoomAll(display::TimeBaseInput{1.28e-6, false});
    // 2048 samples: 1310 px at 200 µs per division, 524 px at 500 µs.
    EXPECT_EQ(f.settings.zoomTime, 14);
    EXPECT_EQ(f.capture.cursor, 1024);

    // At level 0 a 2 ns sample is 20 pixels wide, so the capture takes 40960 of the 50000 pixels
    // and no further zooming out is needed.
    f.layout.SetClientRect(display::Rect{0, 0, 50000, 600});
    f.layout.ZoomAll(display::TimeBaseInput{2e-9, false});
    EXPECT_EQ(f.settings.zoomTime, 0);
}

TEST(ZoomAll, CaptureExactlyAsWideAsTheWindowFitsAtThatLevel) {
    // 2048 samples at 200 samples per division (level 7) are 1024 pixels: the capture fits
    // there; it does not fall back to the deepest zoom.
    struct Case {
        bool external;
        double period;
        int level;
    };
    // Both clocks come to 0.5 pixel per sample: 100 / 200 and 100 · 10 ns / 2 µs. An exact fit
    // must count as fitting, so the comparison with the width has to include equality.
    for (const Case& c : {Case{true, 1.28e-6, 7}, Case{false, 1e-8, 7}}) {  // 7: also 2 µs per division
        LayoutFixture f;
        f.layout.SetClientRect(display::Rect{0, 0, 1024, 600});
        const display::TimeBaseInput in{c.period, c.external};
        f.layout.ZoomAll(in);
        EXPECT_EQ(f.settings.GetZoom(in.Mode()), c.level) << "external " << c.external;
    }
}

// Zooming in lowers the level and zooming out raises it; at 0 and 29 the call leaves it alone,
// which keeps it a valid table index.
TEST(Zoom, InAndOutStopAtTheEnds) {
    LayoutFixture f;
    const display::TimeBaseInput time{1e-8, false};
    f.settings.zoomTime = 0;
    f.layout.ZoomIn(time);
    EXPECT_EQ(f.settings.zoomTime, 0);
    f.settings.zoomTime = 29;
    f.layout.ZoomOut(time);
    EXPECT_EQ(f.settings.zoomTime, 29);
}

// The range is a number of rows, not pixels. Bottoms at 200 and 400 fit in 560, while 600 and 700
// do not, hence 2.
TEST(VerticalScroll, RangeCountsRowsReachingBelowTheWindow) {
    LayoutFixture f;  // 560 pixels below the ruler
    f.AddBus(Bit(1), kLsbOnTop, kStyleDigital, 200);
    f.AddBus(Bit(2), kLsbOnTop, kStyleDigital, 200);
    f.Rebuild();
    EXPECT_EQ(f.layout.VerticalScrollRange(), 0);
    f.AddBus(Bit(3), kLsbOnTop, kStyleDigital, 200);  // bottoms 200, 400, 600
    f.AddBus(Bit(4), kLsbOnTop, kStyleDigital, 100);  // 700
    f.Rebuild();
    EXPECT_EQ(f.layout.VerticalScrollRange(), 2);
}

// Rows and list items are numbered apart: the expanded bus takes rows 0 … 2 but is item 0, so the
// signal row is row 3 of item 1. The marks' x values follow from cursor 1024 at x 600 with 2
// pixels per sample.
struct HitFixture : LayoutFixture {
    HitFixture() {
        AddBus(Bit(1) | Bit(2), kLsbOnTop, kStyleDigital, 40, true);  // y 40 … 80, sub-rows 80, 103
        AddBus(Bit(9), kLsbOnTop, kStyleDigital, 30);                 // signal row at 126 … 156
        list.Insert(kItemDecoder, 0, -1, 30, 0, 0, 0);                // decoded row 156 … 186
        Rebuild();
        TwoPixelsPerSample(1024);
        marks.AddMark(1030, Rgb(255, 0, 0), "A");  // x 612
        marks.AddMark(1032, Rgb(255, 0, 0), "B");  // x 616
    }
};

// Marks are tested before the wave area, and list order beats distance: at x 620 mark A is 8
// pixels away and B only 4, yet A is reported. At x 625 A is 13 away and out of reach.
TEST(HitTest, CodesByPlaceAndPriority) {
    struct Case {
        int x, y, code, row, item, mark, subject;
    };
    const std::vector<Case> cases = {
        {-1, 50, -1, -1, -1, -1, -1},   // outside the client
        {620, 10, 6, -1, -1, 0, -1},    // a mark over the ruler; the first in list order wins
        {625, 300, 6, -1, -1, 1, -1},   // only B is within 10 px
        {700, 10, -1, -1, -1, -1, -1},  // ruler, no mark
        {700, 300, 3, -1, -1, -1, -1},  // wave area
        {96, 300, 5, -1, -1, -1, -1},   // splitter
        {10, 60, 0, 0, 0, -1, 0},       // expand box of the bus row (54 … 66)
        {40, 60, 1, 0, 0, -1, 0},       // bus row name
        {10, 45, 1, 0, 0, -1, 0},       // above the expand box
        {40, 90, 2, 1, 0, -1, 1},       // first sub-row: subject is the signal
        {40, 140, 1, 3, 1, -1, 1},      // signal row: subject is its bus's index
        {40, 170, -1, -1, -1, -1, -1},  // decoded rows are not hit
        {40, 80, -1, -1, -1, -1, -1},   // on a border: no row has y < 80 < y + h
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since HitTest leaves its row, item, mark and subject in the
        // layout and a result from the previous case could hide a missing reset.
        HitFixture f;
        EXPECT_EQ(f.layout.HitTest(c.x, c.y), c.code) << c.x << "," << c.y;
        EXPECT_EQ(f.layout.HitRow(), c.row) << c.x << "," << c.y;
        EXPECT_EQ(f.layout.HitItem(), c.item) << c.x << "," << c.y;
        EXPECT_EQ(f.layout.HitMark(), c.mark) << c.x << "," << c.y;
        EXPECT_EQ(f.layout.HitSubject(), c.subject) << c.x << "," << c.y;
    }
}

// The pointer catches a lower edge from 2 pixels away: the bus row ends at 80, so 78 and 82 hit
// and 77 does not. The edge at 103 belongs to a sub-row, whose height can't be dragged, and x 150
// is outside the name column.
TEST(HitTestRowBorder, LowerEdgesOfRowsButNotSubRows) {
    struct Case {
        int x, y, result, row;
    };
    for (const Case& c : {Case{40, 82, 1, 0}, Case{40, 78, 1, 0}, Case{40, 77, 0, -1}, Case{40, 104, 0, -1},
                          Case{150, 80, 0, -1}, Case{40, 155, 1, 3}}) {
        HitFixture f;
        EXPECT_EQ(f.layout.HitTestRowBorder(c.x, c.y), c.result) << c.x << "," << c.y;
        EXPECT_EQ(f.layout.HitRow(), c.row) << c.x << "," << c.y;
    }
}

TEST(ResizeRow, FollowsThePointerDownToTheFloorAndRelaysTheRowsBelow) {
    HitFixture f;
    // ResizeRow acts on the row that the last border hit stored, so this call has to come first.
    ASSERT_EQ(f.layout.HitTestRowBorder(40, 80), 1);
    f.layout.ResizeRow(40, 100);
    // The new height is the pointer's y minus the row's top, 100 − 40.
    EXPECT_EQ(f.list.items[0].height, 60);
    // The item already has its new height while the rows still show the old one; the flag stays
    // set until the rebuild moves the rows below down by 20.
    EXPECT_TRUE(f.layout.HeightsStale());
    f.layout.RebuildRows(f.layout.NamesRect());
    EXPECT_EQ(f.layout.Rows()[0].height, 60);
    EXPECT_EQ(f.layout.Rows()[1].y, 100);
    EXPECT_EQ(f.layout.Rows()[3].y, 146);
    EXPECT_FALSE(f.layout.HeightsStale());
    // 10 − 40 would be negative; the height stops at 23 instead.
    f.layout.ResizeRow(40, 10);
    EXPECT_EQ(f.list.items[0].height, 23);
}

// A width out of range is ignored, not clamped: 49 and 1001 leave the column at 100. Both limits,
// 50 and 1100 − 100, are themselves accepted.
TEST(SetNameColumnWidth, AcceptedOnlyBetween50AndRightMinus100) {
    struct Case {
        int x, width;
    };
    for (const Case& c : {Case{49, 100}, Case{50, 50}, Case{1000, 1000}, Case{1001, 100}}) {
        LayoutFixture f;
        f.layout.SetNameColumnWidth(c.x);
        EXPECT_EQ(f.layout.NameColumnWidth(), c.width) << c.x;
    }
}

}  // namespace

namespace {

struct ZoomAtCase {
    // Becomes the suffix of the generated test's name, so it must be unique and use only letters,
    // digits and underscores.
    const char* name;
    bool externalClock;  // samples per division, else time per division at 10 ns
    int zoom;
    bool zoomIn;
    int64_t cursor;
    int x;
};

class ZoomAtPointer : public ::testing::TestWithParam<ZoomAtCase> {};

// The sample under the pointer before a zoom is under it after, wherever the pointer is (in
// its pixel column when a pixel holds several samples).
TEST_P(ZoomAtPointer, KeepsTheSampleUnderThePointer) {
    const ZoomAtCase& c = GetParam();
    LayoutFixture f;
    f.capture.cursor = c.cursor;
    const display::TimeBaseInput in{1e-8, c.externalClock};
    f.settings.SetZoom(in.Mode(), c.zoom);
    // The origin is computed from the pixels per sample, so the time base comes first, and both
    // must be current before x can be turned into a sample.
    f.layout.ComputeTimeBase(in);
    f.layout.ComputeViewOrigin();
    const int64_t before = f.layout.XToSample(c.x);
    const int zoomBefore = f.settings.GetZoom(in.Mode());
    const int64_t cursor = f.layout.ZoomAt(c.zoomIn, c.x, in);
    // One call moves one level; the cases start away from both ends, where the level would stay
    // put.
    EXPECT_EQ(f.settings.GetZoom(in.Mode()), zoomBefore + (c.zoomIn ? -1 : 1));
    EXPECT_EQ(f.capture.cursor, cursor);
    const double pps = f.layout.PixelsPerSample();
    // With whole pixels per sample the match is exact. Example: cursor 1024 at 2 pixels shows
    // sample 1174 at x 900; one level in gives 5 pixels, and the cursor must become 1114, since
    // 600 + 60 · 5 = 900.
    if (pps >= 1.0) {
        EXPECT_EQ(f.layout.XToSample(c.x), before);
        const double left = f.layout.SampleToX(before);
        EXPECT_LE(left, c.x);
        EXPECT_GT(left + pps, c.x);
    } else {
        // Several samples share the pointer's pixel column: it still holds the sample.
        EXPECT_LE(std::abs(f.layout.XToSample(c.x) - before), static_cast<int64_t>(std::ceil(1.0 / pps)));
    }
}

// The wave area runs from x 100 to 1100, its centre at 600.
INSTANTIATE_TEST_SUITE_P(Pointer, ZoomAtPointer,
                         ::testing::Values(ZoomAtCase{"InAtTheLeftEdge", true, 5, true, 1024, 101},
                                           ZoomAtCase{"InRightOfTheCentre", true, 5, true, 1024, 900},
                                           ZoomAtCase{"InAtTheCentre", true, 5, true, 1024, 600},
                                           ZoomAtCase{"OutLeftOfTheCentre", true, 3, false, 1024, 350},
                                           ZoomAtCase{"InManySamplesPerPixel", true, 9, true, 1500, 1000},
                                           ZoomAtCase{"OutManySamplesPerPixel", true, 8, false, 1024, 700},
                                           ZoomAtCase{"TimeInAtTheRight", false, 3, true, 1000, 1050},
                                           ZoomAtCase{"TimeOutAtTheLeft", false, 2, false, 1024, 200},
                                           ZoomAtCase{"NearTheFirstSample", true, 5, true, 100, 420}),
                         [](const auto& info) { return std::string(info.param.name); });

// Near an end the cursor stops at the capture: the zoom goes on, the cursor stays inside.
TEST(ZoomAtPointerEnds, TheCursorStaysWithinTheCapture) {
    LayoutFixture f;
    f.TwoPixelsPerSample(0);
    // Sample 245 lies under x 1090, as (1090 − 600) / 2. Keeping it there with fewer pixels per
    // sample would need a cursor below 0, so here the limit wins over the pointer's sample.
    const int64_t cursor = f.layout.ZoomAt(false, 1090, display::TimeBaseInput{1e-8, true});
    EXPECT_GE(cursor, 0);
    EXPECT_LE(cursor, kCaptureWords - 1);
}

TEST(PanStep, ATenthOfTheWaveAreaAndAtLeastOneSample) {
    LayoutFixture f;
    f.TwoPixelsPerSample(1024);
    EXPECT_EQ(f.layout.PanStep(), 50);  // 1000 px at 2 px per sample
    // At 100 pixels per sample the area shows just 10 samples, so a tenth is a single one; a step
    // of 0 would leave the view stuck.
    f.settings.zoomSample = 0;
    f.layout.ComputeTimeBase(display::TimeBaseInput{1e-8, true});
    EXPECT_GE(f.layout.PanStep(), 1);
}

}  // namespace
