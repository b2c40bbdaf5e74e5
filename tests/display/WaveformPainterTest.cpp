// SPDX-License-Identifier: GPL-3.0-or-later
// The paint passes on a recording canvas: ruler labels, traces, grid, trigger and marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "LayoutFixture.h"
#include "base/RecordingCanvas.h"
#include "display/Ruler.h"
#include "display/WaveformPainter.h"

using display::RecordingCanvas;
using display::Rect;
using Op = RecordingCanvas::Op;

namespace {

constexpr uint64_t Bit(int s) {
    return uint64_t{1} << s;
}
constexpr display::Colour kTrace = display::Rgb(0, 200, 0);

struct PaintFixture : LayoutFixture {
    display::PaintInputs inputs;
    RecordingCanvas canvas;

    PaintFixture() {
        capture.cursor = 1024;
        capture.triggerSample = 1000;
        inputs.timeBase = display::TimeBaseInput{1.28e-6, false};
    }
    void Paint() {
        canvas.Clear();
        ASSERT_TRUE(display::PaintWaveform(canvas, layout, inputs));
    }
    // Lines inside the wave area (which starts at (100, 40)) drawn in `colour`.
    std::vector<RecordingCanvas::Call> WaveLines(display::Colour colour) const {
        std::vector<RecordingCanvas::Call> out;
        for (const auto& c : canvas.OfColour(Op::Line, colour))
            if (c.clip.top >= 40 && c.clip.left >= 100) out.push_back(c);
        return out;
    }
    bool HasText(const std::string& t) const { return !canvas.TextsEqual(t).empty(); }
};

TEST(Ruler, TimeModeCentreLabelAndOffsets) {
    PaintFixture f;
    f.settings.zoomTime = 1;  // 20 ns per division
    f.Paint();
    EXPECT_TRUE(f.HasText("T+30.72us"));  // (1024 − 1000) · 1.28 µs
    EXPECT_TRUE(f.HasText("+20.00ns"));
    EXPECT_TRUE(f.HasText("+40.00ns"));
    EXPECT_TRUE(f.HasText("-20.00ns"));
    EXPECT_FALSE(f.HasText("+0.00ns"));  // the centre tick has the centre label only
}

TEST(Ruler, CentreLabelRectangleHoldsTheWholeMeasuredText) {
    PaintFixture f;
    f.Paint();
    // "T+30.72us": 9 characters of 7 pixels in the ruler font, 63 wide around x = 600.
    const auto label = f.canvas.TextsEqual("T+30.72us");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].r.left, 568);   // trunc(600 − 31.5)
    EXPECT_EQ(label[0].r.right, 631);  // trunc(600 + 31.5)
}

TEST(Ruler, SampleModeNumbersAreRelativeToTheTrigger) {
    PaintFixture f;
    f.inputs.timeBase.externalClock = true;  // external clock: sample mode
    f.settings.zoomSample = 5;               // 50 samples per division
    const DisplaySettings before = f.settings;
    f.Paint();
    EXPECT_EQ(f.settings, before);  // the mode follows the clock; the paint stores nothing
    EXPECT_TRUE(f.HasText("24"));
    EXPECT_TRUE(f.HasText("74"));
    EXPECT_TRUE(f.HasText("124"));
    EXPECT_TRUE(f.HasText("-26"));
    EXPECT_TRUE(f.HasText("-76"));
}

TEST(Ruler, TicksEveryTwentyPixelsLongerEveryFifth) {
    PaintFixture f;
    f.Paint();
    // Ruler (100, 0, 1100, 40): ticks end at its bottom, from x = 600 both ways.
    std::vector<std::pair<int, int>> ticks;  // x, length
    for (const auto& c : f.canvas.Of(Op::Line))
        if (c.r.bottom == 40 && c.r.left == c.r.right && c.r.top >= 32)
            ticks.push_back({c.r.left, 40 - c.r.top});
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), std::pair{600, 8}), ticks.end());
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), std::pair{620, 4}), ticks.end());
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), std::pair{700, 8}), ticks.end());
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), std::pair{500, 8}), ticks.end());
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), std::pair{1080, 4}), ticks.end());
    EXPECT_EQ(
        std::count_if(ticks.begin(), ticks.end(), [](auto t) { return t.first <= 100 || t.first >= 1100; }),
        0);
}

// Every tick label lies wholly inside the ruler: one its end would cut is left out.
TEST(Ruler, TickLabelsThatTheEndsWouldCutAreLeftOut) {
    PaintFixture f;
    f.layout.SetClientRect(display::Rect{0, 0, 1130, 600});  // ruler 100 … 1130, centre 615
    f.settings.zoomTime = 1;                                 // 20 ns per division
    f.Paint();
    EXPECT_TRUE(f.HasText("-80.00ns"));    // at x 215
    EXPECT_FALSE(f.HasText("-100.00ns"));  // at x 115: 63 pixels wide, it would start at 83
    const Rect ruler = f.layout.RulerRect();
    for (const auto& c : f.canvas.Of(Op::Text)) {
        if (c.r.bottom > ruler.bottom || c.r.top < ruler.top || c.font.height == 16) continue;
        EXPECT_GE(c.r.left, ruler.left) << c.text;
        EXPECT_LE(c.r.right, ruler.right) << c.text;
    }
}

TEST(SignalTrace, OneLevelSegmentPerRunAndAnEdgeAtEachChange) {
    PaintFixture f;
    f.AddBus(Bit(2), kLsbOnTop, kStyleDigital, 50, false, kTrace);  // band 0 … 50 of the wave area
    for (int i = 0; i < kCaptureWords; ++i) f.capture.words[i] = (i >= 1010 && i < 1030) ? Bit(2) : 0;
    f.inputs.timeBase.externalClock = true;
    f.settings.zoomSample = 5;  // 2 px per sample: sample s at x = 600 + 2 (s − 1024)
    f.Paint();
    const auto lines = f.WaveLines(kTrace);
    // Runs 0 … 1009 (low), 1010 … 1029 (high), 1030 … 2046 (low); yHigh 50 + 10, yLow 40 + 40.
    std::vector<Rect> expected = {
        {600 - 2 * 1024, 80, 600 + 2 * (1010 - 1024), 80},
        {572, 80, 572, 50},
        {572, 50, 612, 50},
        {612, 50, 612, 80},
        {612, 80, 600 + 2 * (2047 - 1024), 80},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].r, expected[i]) << i;
}

TEST(SignalTrace, ConstantSignalIsOneSegmentAtItsLevel) {
    for (bool high : {false, true}) {
        PaintFixture f;
        f.AddBus(Bit(5), kLsbOnTop, kStyleDigital, 50, false, kTrace);
        f.capture.words.fill(high ? Bit(5) : 0);
        f.Paint();
        const auto lines = f.WaveLines(kTrace);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].r.top, high ? 50 : 80);
        EXPECT_EQ(lines[0].r.bottom, lines[0].r.top);
    }
}

TEST(Paint, WithoutDataOnlyRulerNamesAndLevelBoxes) {
    PaintFixture f;
    f.AddBus(Bit(2), kLsbOnTop, kStyleDigital, 50, false, kTrace);
    f.marks.AddMark(1020, display::Rgb(1, 1, 1), "M9");
    for (int i = 0; i < kCaptureWords; ++i) f.capture.words[i] = (i & 8) ? Bit(2) : 0;
    f.capture.hasData = 0;
    f.Paint();
    EXPECT_TRUE(f.WaveLines(kTrace).empty());
    EXPECT_TRUE(f.canvas.OfColour(Op::Line, f.settings.gridColour).empty());
    EXPECT_TRUE(f.canvas.OfColour(Op::Line, f.settings.triggerColour).empty());
    EXPECT_FALSE(f.HasText("T"));
    EXPECT_FALSE(f.HasText("M9"));
    EXPECT_TRUE(f.HasText("T+30.72us"));
    EXPECT_TRUE(f.HasText("NewBus1"));  // a one-signal bus's row carries the bus name
    EXPECT_FALSE(f.canvas.OfColour(Op::Rect, display::Rgb(128, 128, 128)).empty());  // level box
}

TEST(Paint, WithDataGridTriggerAndMarks) {
    PaintFixture f;
    f.AddBus(Bit(2), kLsbOnTop, kStyleDigital, 50, false, kTrace);
    f.marks.AddMark(1020, display::Rgb(1, 1, 1), "M9");
    f.inputs.timeBase.externalClock = true;
    f.settings.zoomSample = 5;
    f.Paint();
    // Grid: dotted lines at the wave area's centre (x 500 there) and every 100 pixels.
    const auto grid = f.canvas.OfColour(Op::Line, f.settings.gridColour);
    ASSERT_FALSE(grid.empty());
    for (const auto& g : grid) {
        EXPECT_EQ(g.style, display::PenStyle::Dot);
        EXPECT_EQ((g.r.left - 600) % 100, 0);
    }
    // Trigger at 1000: x = 600 − 48.
    const auto trig = f.canvas.OfColour(Op::Line, f.settings.triggerColour);
    ASSERT_EQ(trig.size(), 1u);
    EXPECT_EQ(trig[0].r, (Rect{552, 40, 552, 600}));
    EXPECT_TRUE(f.HasText("T"));
    const auto mark = f.canvas.OfColour(Op::Line, display::Rgb(1, 1, 1));
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0].r.left, 592);
    EXPECT_TRUE(f.HasText("M9"));
    // Marker labels sit on the bottom of the ruler's label strip.
    const auto label = f.canvas.TextsEqual("M9");
    ASSERT_FALSE(label.empty());
    EXPECT_EQ(label[0].r.bottom, f.layout.RulerLabelStrip().bottom);
    EXPECT_EQ(label[0].font.height, 16);
    EXPECT_EQ(label[0].font.weight, 700);
}

// Labels whose lines stand close are set side by side around their lines' middle; the
// others stay centred on their lines.
TEST(Paint, MarkerLabelsOfCloseLinesDoNotOverlap) {
    PaintFixture f;
    f.marks.AddMark(1020, display::Rgb(1, 1, 1), "M1");
    f.marks.AddMark(1021, display::Rgb(2, 2, 2), "M2");  // 2 pixels on
    f.inputs.timeBase.externalClock = true;
    f.settings.zoomSample = 5;
    f.Paint();
    const auto m1 = f.canvas.TextsEqual("M1");
    const auto m2 = f.canvas.TextsEqual("M2");
    const auto t = f.canvas.TextsEqual("T");
    ASSERT_EQ(m1.size(), 1u);
    ASSERT_EQ(m2.size(), 1u);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_LT(m1[0].r.right, m2[0].r.left);  // apart, in the order of their lines
    const double middle = (m1[0].r.left + m2[0].r.right) / 2.0;
    EXPECT_NEAR(middle, 593.0, 2.0);                              // lines at 592 and 594
    EXPECT_NEAR((t[0].r.left + t[0].r.right) / 2.0, 552.0, 1.0);  // the trigger's label alone, on its line
    for (const auto& label : {m1[0], m2[0], t[0]})
        EXPECT_EQ(label.r.bottom, f.layout.RulerLabelStrip().bottom);
    // A label set beside its line still takes its mark, M1's beyond the reach of both lines.
    const int m1x = (m1[0].r.left + m1[0].r.right) / 2;
    ASSERT_GE(std::abs(m1x - 592), 10);
    ASSERT_GE(std::abs(m1x - 594), 10);
    EXPECT_EQ(f.layout.HitTest(m1x, m1[0].r.top + 1), display::kHitMark);
    EXPECT_EQ(f.layout.HitMark(), 0);
    EXPECT_EQ(f.layout.HitTest((m2[0].r.left + m2[0].r.right) / 2, m2[0].r.top + 1), display::kHitMark);
    EXPECT_EQ(f.layout.HitMark(), 1);
}

TEST(Paint, GridOffAndTriggerOutsideTheView) {
    PaintFixture f;
    f.settings.showGrid = 0;
    f.capture.triggerSample = 5;  // far left of the view at 2 px per sample
    f.inputs.timeBase.externalClock = true;
    f.settings.zoomSample = 5;
    f.Paint();
    EXPECT_TRUE(f.canvas.OfColour(Op::Line, f.settings.gridColour).empty());
    EXPECT_TRUE(f.canvas.OfColour(Op::Line, f.settings.triggerColour).empty());
    EXPECT_FALSE(f.HasText("T"));
}

// The paint draws such a mark on the last sample and leaves the document as it is (the
// view moves the mark between paints).
TEST(Paint, MarkBeyondTheLastSampleIsDrawnOnItAndNotMoved) {
    auto markLines = [](int64_t position) {
        PaintFixture f;
        f.marks.AddMark(position, display::Rgb(1, 1, 1), "Far");
        f.capture.cursor = 2047;
        f.Paint();
        EXPECT_EQ(f.marks.marks[0].position, position);
        return f.canvas.OfColour(Op::Line, display::Rgb(1, 1, 1));
    };
    const auto onLast = markLines(2047);
    ASSERT_EQ(onLast.size(), 1u);
    const auto beyond = markLines(5000);
    ASSERT_EQ(beyond.size(), 1u);
    EXPECT_EQ(beyond[0].r, onLast[0].r);
}

TEST(Paint, ReentrantPaintDrawsNothing) {
    // A canvas whose first call paints again, as a nested event loop would.
    struct Nested : RecordingCanvas {
        display::WaveformLayout* layout = nullptr;
        display::PaintInputs inputs;
        bool inner = true;
        void FillRect(const Rect& r, display::Colour c) override {
            if (layout && inner) {
                RecordingCanvas other;
                inner = display::PaintWaveform(other, *layout, inputs);
                layout = nullptr;
            }
            RecordingCanvas::FillRect(r, c);
        }
    };
    PaintFixture f;
    Nested nested;
    nested.layout = &f.layout;
    nested.inputs = f.inputs;
    EXPECT_TRUE(display::PaintWaveform(nested, f.layout, f.inputs));
    EXPECT_FALSE(nested.inner);
}

TEST(BusRow, DigitalBoxesStopAfterTheRightEdgeAndShowFittingTexts) {
    PaintFixture f;
    f.AddBus(Bit(2) | Bit(3), kLsbOnTop, kStyleDigital, 50, false, kTrace);
    for (int i = 0; i < kCaptureWords; ++i) f.capture.words[i] = ((i / 100) % 4) << 2;  // runs of 100
    f.inputs.timeBase.externalClock = true;
    f.settings.zoomSample = 5;  // 2 px per sample: a box is 200 px
    f.Paint();
    // The view shows samples 774 … 1273: runs 7 … 12 reach it; each box has 6 outline lines.
    const auto lines = f.WaveLines(kTrace);
    EXPECT_EQ(lines.size(), 6u * 6u);
    EXPECT_TRUE(f.HasText("3h"));
    EXPECT_TRUE(f.HasText("0h"));
}

TEST(BusRow, AnalogCompressedRunsOfBillionsCostTwoSegmentsPerRun) {
    PaintFixture f;
    f.AddBus(Bit(2) | Bit(3), kLsbOnTop, kStyleAnalog, 50, false, kTrace);
    f.capture.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) {
        f.capture.words[2 * p] = (p % 4) << 2;
        f.capture.words[2 * p + 1] = 0xFFFFFFFFu;
    }
    f.capture.RecountSamples();
    f.capture.cursor = 0;
    f.capture.triggerSample = 0;
    f.Paint();
    const auto lines = f.WaveLines(kTrace);
    EXPECT_GT(lines.size(), 0u);
    EXPECT_LE(lines.size(), 2u * 1023u);
    // Values 0 … 3 of a two-signal bus: 0 a tenth above the bottom, 3 a tenth below the top.
    for (const auto& l : lines) {
        EXPECT_TRUE(l.r.bottom == 40 + 45 || l.r.bottom == 40 + 5 || l.r.bottom == 40 + 31 ||
                    l.r.bottom == 40 + 18)
            << l.r.bottom;
    }
}

}  // namespace

namespace {

TEST(NameColumn, SubRowsAreIndentedGreyWithConnectorsAndLiveLevels) {
    PaintFixture f;
    f.AddBus(Bit(2) | Bit(4), kLsbOnTop, kStyleDigital, 30, true);  // bus 40 … 70, A0 70 … 93, A1 93 … 116
    f.inputs.liveLevels = Bit(4);                                   // A1 high, A0 low
    f.Paint();
    const auto a0 = f.canvas.TextsEqual("A0");
    const auto a1 = f.canvas.TextsEqual("A1");
    ASSERT_EQ(a0.size(), 1u);
    ASSERT_EQ(a1.size(), 1u);
    EXPECT_EQ(a0[0].r, (Rect{7 + 36, 70, 93, 93}));
    EXPECT_EQ(a0[0].colour, display::Rgb(50, 50, 50));
    EXPECT_EQ(a0[0].font, (display::Font{"Arial", 15, display::kFontWeightBold}));
    const auto bus = f.canvas.TextsEqual("NewBus1");
    ASSERT_EQ(bus.size(), 1u);
    EXPECT_EQ(bus[0].r.left, 27);
    EXPECT_EQ(bus[0].colour, f.settings.nameTextColour);
    // Level boxes at x 32 … 40 of the sub-rows: grey bar at the bottom when low, red at the top when high.
    const auto boxes = f.canvas.OfColour(Op::Rect, display::Rgb(128, 128, 128));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].r, (Rect{32, 73, 40, 91}));
    const auto red = f.canvas.OfColour(Op::Fill, display::Rgb(255, 0, 0));
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].r, (Rect{33, 97, 39, 96 + 7}));  // box 96 … 114: bar of trunc(18 · 0.4) = 7
    // The last member's vertical connector stops at its middle (y 104), where the
    // horizontal one starts: nothing of it lies below.
    int lowest = 0;
    for (const auto& p : f.canvas.Of(Op::Pixel))
        if (p.r.left == 25 && p.r.top >= 93) lowest = std::max(lowest, p.r.top);
    EXPECT_EQ(lowest, 104);
}

}  // namespace
