// SPDX-License-Identifier: GPL-3.0-or-later
// The session's settings, conversions, demo captures and configuration steps, checked
// through the scripted backend.
#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/HardwareSession.h"
#include "probelink/ScriptedBackend.h"

namespace {

TEST(HardwareSessionSettings, DefaultsAfterConstruction) {
    HardwareSession s;
    EXPECT_EQ(s.rateIndex, 10);
    EXPECT_EQ(s.rateNames[10], "800 KS/s");
    EXPECT_EQ(s.rateNames[17], "6 KS/s");
    EXPECT_EQ(s.preTriggerPercent, 25);
    EXPECT_EQ(s.status, STATUS_SEARCHING);
    EXPECT_EQ(s.idle, 1);
    EXPECT_EQ(s.levelIndex[0], kLevelUserIndex);
    EXPECT_FLOAT_EQ(s.levelVolts[1], 1.5f);
    EXPECT_FLOAT_EQ(s.Calibration().calibration[1], 0.7f);
    EXPECT_EQ(s.Trigger().triggerA.edgeEnable, 1);
    EXPECT_EQ(s.Trigger().triggerA.edgeSignal, 0);
    // The marker starts at 1024, the middle of the 2048 samples, and does not follow from the 25 %
    // above, which puts it at 512 in an instrument capture.
    EXPECT_EQ(s.capture.TriggerSample(), 1024);
    EXPECT_EQ(s.capture.hasData, 1);
    EXPECT_STREQ(HardwareSession::StatusText(STATUS_WAITING), "Waiting for trigger");
}

// Rate 3, sample value 7 and signal 9 all differ from what Reset must restore, so skipping one of
// them would fail here; only the calibration has to survive.
TEST(HardwareSessionSettings, ResetKeepsCalibration) {
    HardwareSession s;
    s.SetCalibration({1.0f, 2.0f, 3.0f, 4.0f});
    s.rateIndex = 3;
    s.capture.Edit([](CaptureBuffer& c) { c.words[5] = 7; });
    s.EditTrigger([](TriggerSetup& t) { t.triggerB.edgeSignal = 9; });
    s.Reset();
    EXPECT_EQ(s.rateIndex, 10);
    EXPECT_EQ(s.capture.Snapshot().words[5], 0u);
    EXPECT_EQ(s.Trigger().triggerB.edgeSignal, 0);
    EXPECT_FLOAT_EQ(s.Calibration().calibration[2], 3.0f);
}

struct LevelCase {
    int level, index;
    float volts, expected;
};

// A preset index ignores the volts passed in: index 3 gives 1.75 although 99 is asked for. Index
// 10 takes the caller's value, limited to -6 to 6, so 7.5 becomes 6.0 while 0.33 stays.
TEST(HardwareSessionSettings, SetLevelTakesPresetsAndClampsUserValues) {
    const LevelCase cases[] = {
        {0, 3, 99.0f, 1.75f}, {1, 10, 7.5f, 6.0f},   {0, 10, -6.5f, -6.0f},
        {1, 9, 0.0f, -1.0f},  {0, 10, 0.33f, 0.33f},
    };
    for (const auto& c : cases) {
        HardwareSession s;
        s.SetLevel(c.level, c.index, c.volts);
        const auto [index, volts] = s.GetLevel(c.level);
        EXPECT_EQ(index, c.index);
        EXPECT_FLOAT_EQ(volts, c.expected) << c.level << " " << c.index;
    }
}

TEST(HardwareSessionSettings, TimeConversionsTruncate) {
    HardwareSession s;
    s.rateIndex = 6;  // 80 ns
    EXPECT_EQ(s.NsToSamples(500), 6);
    EXPECT_EQ(s.NsToSamples(540), 6);  // 6.75 periods: truncated, not rounded
    EXPECT_EQ(s.NsToSamples(160), 2);
    EXPECT_EQ(s.SamplesToNs(1), 80);
    EXPECT_EQ(s.SamplesToNs(3), 240);
    s.rateIndex = 0;
    EXPECT_EQ(s.SamplesToNs(1), 2);
    // Four steps up from 80 ns the period is 16 times as long. The rate's name is rounded: 800
    // KS/s would be 1250 ns.
    s.rateIndex = 10;
    EXPECT_EQ(s.SamplesToNs(1), 1280);
    s.rateIndex = 17;
    // A whole capture at index 17 is 2048 samples of 163840 ns, which still fits a 32-bit int.
    EXPECT_EQ(s.SamplesToNs(2048), 335544320);
}

TEST(HardwareSessionSettings, DemoCapturesShiftByOneSample) {
    HardwareSession s;
    s.MakeDemoCapture();
    const auto first = s.capture.Snapshot().words;
    EXPECT_EQ(first[0], (uint64_t{1} << 33) - 1);
    // The second capture starts one sample later in the same pattern, so its word 2046 equals the
    // first capture's last word, 2047.
    s.MakeDemoCapture();
    EXPECT_EQ(s.capture.Snapshot().words[0], first[1]);
    EXPECT_EQ(s.capture.Snapshot().words[2046], first[2047]);
    EXPECT_EQ(s.capture.TriggerSample(), 1024);  // left as it was
}

}  // namespace
