// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the mark manager: defaults, ids, deletion and the measurement texts.
#include <gtest/gtest.h>

#include "base/CaptureBuffer.h"
#include "base/DisplaySettings.h"
#include "base/SharedCapture.h"
#include "base/SignalTable.h"
#include "decode/MarkManager.h"

namespace {

constexpr double kPeriod10ns = 10e-9;

// The manager keeps working with the capture and signal table it was given by pointer. `marks` is
// declared last, so it is destroyed before them.
struct Fixture {
    SharedCapture capture;
    SignalTable signals;
    MarkManager marks;
    Fixture() { marks.SetSources(&capture, &signals); }
};

TEST(MarkManager, DefaultContent) {
    MarkManager m;
    ASSERT_EQ(m.marks.size(), 2u);
    EXPECT_EQ(m.marks[0].name, "M1");
    EXPECT_EQ(m.marks[0].position, 1004);
    EXPECT_EQ(m.marks[0].colour, Rgb(0, 255, 255));
    EXPECT_EQ(m.marks[0].id, 0);
    EXPECT_EQ(m.marks[1].name, "M2");
    EXPECT_EQ(m.marks[1].position, 1044);
    EXPECT_EQ(m.marks[1].colour, Rgb(255, 255, 0));
    EXPECT_EQ(m.marks[1].id, 1);
    ASSERT_EQ(m.measurements.size(), 2u);
    // An endpoint of -1 stands for the trigger, which is not in the mark list.
    EXPECT_EQ(m.measurements[0].fromMark, -1);
    EXPECT_EQ(m.measurements[0].toMark, 0);
    EXPECT_EQ(m.measurements[0].kind, kMeasureInterval);
    EXPECT_EQ(m.measurements[0].id, 0);
    EXPECT_EQ(m.measurements[1].fromMark, 0);
    EXPECT_EQ(m.measurements[1].toMark, 1);
    EXPECT_EQ(m.measurements[1].kind, kMeasureCycles);
    EXPECT_EQ(m.measurements[1].signal, 0);
    EXPECT_EQ(m.measurements[1].id, 1);
}

TEST(MarkManager, TextsAfterReset) {
    Fixture f;
    // ACLK toggles every sample from M1 to M2: 39 transitions, 19 cycles.
    f.capture.Edit([](CaptureBuffer& c) {
        // The word's lowest bit is signal 0, ACLK. Of the 40 steps from 1004 to 1044 the last is
        // not counted, giving 39 transitions, and 39 / 2 truncates to 19.
        for (int i = 0; i < kCaptureWords; ++i) c.words[i] = i % 2;
    });
    // The extra mark gives Reset something to remove. The interval is then (1004 - 1024) * 10 ns =
    // -200 ns.
    f.marks.AddMark(7, 0, "X");
    f.marks.Reset();
    f.marks.RebuildMeasurementTexts(kPeriod10ns);
    ASSERT_EQ(f.marks.measurementTexts.size(), 2u);
    EXPECT_EQ(f.marks.measurementTexts[0], "  Interval  T - M1 = -200.00ns");  // trigger at 1024
    EXPECT_EQ(f.marks.measurementTexts[1], "  Cycles  ACLK  M1 - M2 = 19");
}

TEST(MarkManager, MeasurementValues) {
    Fixture f;
    f.capture.Edit([](CaptureBuffer& c) {
        for (int i = 0; i < kCaptureWords; ++i) c.words[i] = (i % 2) << 2;  // A0 toggles
        c.triggerSample = 0;
    });
    // Marks 0 and 1 enclose ten samples, giving 9 transitions and 9 / 2 = 4 cycles; the reversed
    // pair gives the negated counts. The marks at 1004 and 1044 lie 400 ns apart, hence 2.50MHz. R
    // shares its position with Q, so the rate has a zero interval to handle and yields 0Hz. With
    // the trigger at 0 and 2 ms per sample, the mark at 1004 lies at 2.008 s, shown as 2.01s.
    f.marks.marks[0].position = 0;
    f.marks.marks[1].position = 10;
    f.marks.AddMark(1004, 0, "P");  // id 2
    f.marks.AddMark(1044, 0, "Q");  // id 3
    f.marks.AddMark(1044, 0, "R");  // id 4
    struct Case {
        int32_t from, to, kind, signal;
        double period;
        const char* value;
    } cases[] = {
        {3, 2, kMeasureInterval, 0, kPeriod10ns, "-400.00ns"},
        {2, 3, kMeasureInterval, 0, kPeriod10ns, "400.00ns"},
        {3, 4, kMeasureInterval, 0, kPeriod10ns, "0.00ns"},
        {-1, 2, kMeasureInterval, 0, 2e-3, "2.01s"},
        {3, 4, kMeasureRate, 0, kPeriod10ns, "0Hz"},
        {2, 3, kMeasureRate, 0, kPeriod10ns, "2.50MHz"},
        {3, 2, kMeasureRate, 0, kPeriod10ns, "-2.50MHz"},
        {2, 3, kMeasureRate, 0, 1.0, "0Hz"},  // trunc(1 / 40 s)
        {0, 1, kMeasureTransitions, 2, kPeriod10ns, "9"},
        {1, 0, kMeasureTransitions, 2, kPeriod10ns, "-9"},
        {0, 1, kMeasureCycles, 2, kPeriod10ns, "4"},
        {1, 0, kMeasureCycles, 2, kPeriod10ns, "-4"},
        {0, 1, kMeasureTransitions, 3, kPeriod10ns, "0"},
        {0, 1, 7, 2, kPeriod10ns, ""},
    };
    for (const auto& c : cases) {
        // The measurement is passed in directly and never joins the manager's list. Kind 7 is none
        // of the known kinds and gives an empty text.
        const Measurement m{c.from, c.to, c.kind, c.signal, 0};
        EXPECT_EQ(f.marks.MeasurementValue(m, c.period), c.value)
            << c.from << "->" << c.to << " kind " << c.kind;
    }
}

TEST(MarkManager, TextUsesUserSignalNames) {
    Fixture f;
    f.signals.SetSignalName(2, "SDA");
    // Without the default measurements, the two added below are texts 0 and 1.
    f.marks.measurements.clear();
    f.marks.AddMeasurement(0, 1, kMeasureTransitions, 2);
    f.marks.AddMeasurement(0, 1, kMeasureRate, 2);
    f.marks.RebuildMeasurementTexts(kPeriod10ns);
    ASSERT_EQ(f.marks.measurementTexts.size(), 2u);
    EXPECT_EQ(f.marks.measurementTexts[0], "  Transitions  SDA  M1 - M2 = 0");
    // The rate entry also stores signal 2, but its text leaves the signal name out. The
    // transitions above are 0 because the capture was left unchanged.
    EXPECT_EQ(f.marks.measurementTexts[1], "  Rate  M1 - M2 = 2.50MHz");
}

TEST(MarkManager, DeletingMarksRemovesTheirMeasurements) {
    MarkManager m1;
    // M1 is an endpoint of both default measurements, so both go. M2 below is used by the second
    // alone, and the T - M1 interval remains.
    m1.DeleteMark(0);  // M1
    EXPECT_TRUE(m1.measurements.empty());

    MarkManager m2;
    m2.DeleteMark(1);  // M2
    ASSERT_EQ(m2.measurements.size(), 1u);
    EXPECT_EQ(m2.measurements[0].kind, kMeasureInterval);

    MarkManager m3;
    // Indices just outside the list, at either end, must change nothing.
    m3.DeleteMark(2);
    m3.DeleteMark(-1);
    EXPECT_EQ(m3.marks.size(), 2u);
    EXPECT_EQ(m3.measurements.size(), 2u);
}

TEST(MarkManager, RebuildDropsMeasurementsOfMissingMarks) {
    Fixture f;
    // No mark has the id 42, so the rebuild removes this entry from the measurements themselves,
    // not just from the texts. The two lists stay parallel, and T - T keeps its place because the
    // trigger always exists.
    f.marks.AddMeasurement(-1, 42, kMeasureInterval, 0);
    f.marks.AddMeasurement(-1, -1, kMeasureInterval, 0);
    f.marks.RebuildMeasurementTexts(kPeriod10ns);
    ASSERT_EQ(f.marks.measurements.size(), 3u);
    ASSERT_EQ(f.marks.measurementTexts.size(), 3u);
    EXPECT_EQ(f.marks.measurementTexts[2], "  Interval  T - T = 0.00ns");
}

TEST(MarkManager, Ids) {
    MarkManager m;
    m.DeleteMark(0);
    m.AddMark(5, 0, "N");
    EXPECT_NE(m.marks[1].id, m.marks[0].id);
    // After the deletion one mark with id 1 is left. An id taken from the list's size would be 1
    // again and clash; the new one is 2.
    EXPECT_EQ(m.marks[1].id, 2);
    m.marks.clear();
    m.AddMark(5, 0, "A");
    // Numbering restarts once the list is empty, so an id is unique among the marks present, not
    // over time.
    EXPECT_EQ(m.marks[0].id, 0);

    MarkManager n;
    n.DeleteMeasurement(0);
    n.AddMeasurement(-1, -1, 0, 0);
    EXPECT_EQ(n.measurements.back().id, 2);
    // The lookup turns an id into an index: id 2 is the second entry, as id 0 was deleted.
    EXPECT_EQ(n.FindMeasurement(2), 1);
    EXPECT_EQ(n.FindMeasurement(0), -1);
}

TEST(MarkManager, NewMarkName) {
    MarkManager m;
    // The names M1 and M3 leave M2 as the lowest free number, though the list has two entries.
    m.marks[1].name = "M3";
    EXPECT_EQ(m.NewMarkName(), "M2");
    m.marks.clear();
    EXPECT_EQ(m.NewMarkName(), "M1");
    m.AddMark(0, 0, "m1");
    EXPECT_EQ(m.NewMarkName(), "M1");  // exact comparison
}

TEST(MarkManager, Lookups) {
    Fixture f;
    f.capture.Edit([](CaptureBuffer& c) { c.triggerSample = 77; });
    EXPECT_EQ(f.marks.MarkPosition(-1), 77);
    EXPECT_EQ(f.marks.MarkName(-1), "T");
    EXPECT_EQ(f.marks.MarkPosition(1), 1044);
    EXPECT_EQ(f.marks.MarkName(1), "M2");
    EXPECT_EQ(f.marks.MarkName(9), "");
    EXPECT_EQ(f.marks.FindMark(1), 1);
    EXPECT_EQ(f.marks.FindMark(9), -1);
    EXPECT_EQ(f.marks.MarkIdAt(1), 1);
    EXPECT_EQ(f.marks.MarkIdAt(-1), -1);
    // Past the end the result is -1, the same value the trigger uses as its id, so callers can't
    // tell the two apart by it.
    EXPECT_EQ(f.marks.MarkIdAt(2), -1);
    // With two measurements the index is held to the range 0 to 1.
    EXPECT_EQ(f.marks.ClampMeasurementIndex(-4), 0);
    EXPECT_EQ(f.marks.ClampMeasurementIndex(9), 1);
    f.marks.DeleteMeasurement(5);
    EXPECT_EQ(f.marks.measurements.size(), 2u);
}

}  // namespace
