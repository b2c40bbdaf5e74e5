// SPDX-License-Identifier: GPL-3.0-or-later
// Captures in every run mode against the instrument emulator, through the acquisition
// thread and the command flow: trigger positions, stop, Single, AutoSet, refused settings,
// a lost instrument and its recovery, and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <thread>

#include "CaptureControl.h"
#include "EmulatorHarness.h"

namespace {

using namespace std::chrono_literals;

constexpr uint64_t kSignalBits = (uint64_t{1} << 34) - 1;
constexpr int kAclk = 0;
constexpr int kBclk = 1;

bool Bit(const CaptureBuffer& c, int sample, int signal) {
    return (c.words[sample] >> signal) & 1u;
}

// The first rising edge of the signal at or below t, scanning pairs (j − 1, j) down to j = 2.
int RisingEdgeAtOrBelow(const CaptureBuffer& c, int signal, int t) {
    for (int j = t; j >= 2; --j)
        if (!Bit(c, j - 1, signal) && Bit(c, j, signal)) return j;
    return t;
}

int MaxTransitions(const CaptureBuffer& c) {
    int best = 0;
    for (int s = 0; s < 34; ++s) {
        int n = 0;
        for (int i = 1; i < 2048; ++i) n += Bit(c, i, s) != Bit(c, i - 1, s);
        best = std::max(best, n);
    }
    return best;
}

void ExpectCounting(const CaptureBuffer& c) {
    for (int i = 1; i < 2048; ++i) {
        ASSERT_EQ(c.words[i] & kSignalBits, (c.words[i - 1] + 1) & kSignalBits) << "sample " << i;
    }
}

// On `counter` signal 33 (B15) first rises after 2^33 samples: a trigger that never comes
// within a test.
constexpr int kB15 = 33;
void NeverTrigger(HardwareSession& s) {
    s.EditTrigger([](TriggerSetup& t) {
        t.triggerA = TriggerSetting{};
        t.triggerA.edgeEnable = 1;
        t.triggerA.edgeSignal = kB15;
    });
}

void TriggerOnAclk(HardwareSession& s) {
    s.EditTrigger([](TriggerSetup& t) {
        t.triggerA = TriggerSetting{};
        t.triggerA.edgeEnable = 1;
        t.triggerA.edgeSignal = kAclk;
    });
}

TEST(AcquisitionEmulator, ForcedCapturesLandAtThePresetTriggerSample) {
    for (int mode : {RUN_MODE_FORCE, RUN_MODE_AUTO}) {
        EmulatorHarness e("counter,instant");
        e.h->session.preTriggerPercent = 50;
        e.StartUp();
        if (mode == RUN_MODE_AUTO) {
            e.h->session.runMode = RUN_MODE_AUTO;
            e.h->flow.Run();
            ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() >= 3; }));
            e.h->flow.RequestStop();
            ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
        } else {
            e.RunOnce(mode);
            ASSERT_EQ(e.h->CaptureCount(), 1);
        }
        for (const CaptureBuffer& c : e.h->Captures()) {
            EXPECT_EQ(c.triggerSample, 1024) << mode;
            EXPECT_EQ(c.triggerSample, e.h->session.presetTriggerSample);
            ExpectCounting(c);
        }
        EXPECT_EQ(e.h->session.status, STATUS_CONNECT);
        EXPECT_TRUE(e.emu->Violations().empty());
    }
}

// Auto mode pauses (rate index + 1) × 10 ms between captures; the pause passes on the
// instrument's virtual clock, which measures it from one capture's storing to the next
// START.
TEST(AcquisitionEmulator, AutoPausesRatePlusOneTimesTenMillisecondsBetweenCaptures) {
    for (int rate : {0, 3, 17}) {
        EmulatorHarness e("counter,instant");
        auto& clock = static_cast<emulator::VirtualClock&>(e.emu->Clock());
        HardwareSession& s = e.h->session;
        s.rateIndex = rate;
        s.SetPauseClock([&clock](int ms) { clock.Advance(std::int64_t{ms} * 1'000'000); });
        e.StartUp();
        std::mutex marksMutex;
        std::vector<std::pair<std::int64_t, std::int64_t>> marks;  // (first sample, stored)
        s.SetDocumentHook([&] {
            std::lock_guard lock(marksMutex);
            marks.emplace_back(e.emu->LastCapture().firstSampleTime, clock.Now());
        });
        s.runMode = RUN_MODE_AUTO;
        e.h->flow.Run();
        auto count = [&] {
            std::lock_guard lock(marksMutex);
            return marks.size();
        };
        ASSERT_TRUE(e.h->Pump([&] { return count() >= 3; }));
        e.h->flow.RequestStop();
        ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
        std::lock_guard lock(marksMutex);
        for (size_t i = 1; i < marks.size(); ++i)
            EXPECT_EQ(marks[i].first - marks[i - 1].second, std::int64_t{rate + 1} * 10'000'000) << rate;
    }
}

TEST(AcquisitionEmulator, NormalCaptureRefinesToAnAclkRisingEdge) {
    EmulatorHarness e("bench,instant");
    e.StartUp();  // default trigger: rising edge on ACLK
    e.h->session.runMode = RUN_MODE_NORMAL;
    e.h->flow.Run();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() >= 2; }));
    e.h->flow.RequestStop();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
    for (const CaptureBuffer& c : e.h->Captures()) {
        const int t = static_cast<int>(c.triggerSample);
        ASSERT_GE(t, 2);
        EXPECT_LE(t, e.h->session.presetTriggerSample);
        EXPECT_FALSE(Bit(c, t - 1, kAclk));
        EXPECT_TRUE(Bit(c, t, kAclk));
        EXPECT_EQ(t, RisingEdgeAtOrBelow(c, kAclk, e.h->session.presetTriggerSample));
    }
    EXPECT_EQ(e.h->session.status, STATUS_CONNECT);
}

TEST(AcquisitionEmulator, EitherCombinationTakesTheEarlierEdge) {
    EmulatorHarness e("bench,instant");
    HardwareSession& s = e.h->session;
    s.rateIndex = 9;  // 640 ns: both clocks toggle within the capture
    s.EditTrigger([](TriggerSetup& t) {
        t.triggerA = TriggerSetting{};
        t.triggerA.edgeEnable = 1;
        t.triggerA.edgeSignal = kAclk;
        t.triggerB = TriggerSetting{};
        t.triggerB.edgeEnable = 1;
        t.triggerB.edgeSignal = kBclk;
        t.combination = 2;
    });
    e.StartUp();
    e.RunOnce(RUN_MODE_SINGLE);
    ASSERT_EQ(e.h->CaptureCount(), 1);
    const CaptureBuffer c = e.h->Captures()[0];
    const int preset = s.presetTriggerSample;
    const int a = RisingEdgeAtOrBelow(c, kAclk, preset);
    const int b = RisingEdgeAtOrBelow(c, kBclk, preset);
    EXPECT_NE(a, b);
    EXPECT_EQ(c.triggerSample, std::min(a, b));
}

TEST(AcquisitionEmulator, SingleBlanksTheDisplayUntilItsCaptureIsRead) {
    EmulatorHarness e("counter,instant");
    HardwareSession& s = e.h->session;
    NeverTrigger(s);
    e.StartUp();
    s.runMode = RUN_MODE_SINGLE;
    e.h->flow.Run();
    // Waiting for a trigger that never comes: blank, status 4.
    ASSERT_TRUE(e.h->Pump([&] { return s.status == STATUS_WAITING; }));
    EXPECT_EQ(s.capture.hasData, 0);
    EXPECT_EQ(s.idle, 0);
    e.h->flow.RequestStop();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
    EXPECT_EQ(e.h->CaptureCount(), 0);

    // With a condition that holds at once the capture is read, shown, and the run ends.
    std::atomic<int> hasDataWhenStored{-1};
    s.SetDocumentHook([&] { hasDataWhenStored = s.capture.hasData.load(); });
    TriggerOnAclk(s);
    e.h->flow.QueueSetting(CMD_SET_TRIGGER);
    e.RunOnce(RUN_MODE_SINGLE);
    EXPECT_EQ(hasDataWhenStored, 0);
    EXPECT_EQ(s.capture.hasData, 1);
    EXPECT_EQ(s.status, STATUS_CONNECT);
    EXPECT_EQ(s.idle, 1);
}

TEST(AcquisitionEmulator, StopDuringANormalWaitKeepsThePreviousCapture) {
    EmulatorHarness e("counter,instant");
    e.StartUp();
    e.RunOnce(RUN_MODE_FORCE);
    ASSERT_EQ(e.h->CaptureCount(), 1);
    const CaptureBuffer before = e.h->session.SnapshotCapture();
    NeverTrigger(e.h->session);
    e.h->flow.QueueSetting(CMD_SET_TRIGGER);
    e.h->session.runMode = RUN_MODE_NORMAL;
    e.h->flow.Run();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->session.status == STATUS_WAITING; }));
    e.h->flow.RequestStop();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
    EXPECT_EQ(e.h->CaptureCount(), 1);
    EXPECT_EQ(e.h->session.SnapshotCapture().words, before.words);
    EXPECT_EQ(e.h->session.stopRequested, 0);
    EXPECT_TRUE(e.emu->Violations().empty());
}

TEST(AcquisitionEmulator, RefusedSettingShowsItsTextAndEntersDemoMode) {
    EmulatorHarness e("bench,instant");
    e.StartUp();
    e.emu->DropNextReply();
    e.h->flow.QueueSetting(CMD_SET_RATE);
    ASSERT_EQ(e.h->flow.Dispatch(), CMD_SET_RATE);
    ASSERT_TRUE(AcquisitionHarness::WaitFor([&] { return e.h->run.Idle(); }));
    EXPECT_EQ(e.h->prompts.Messages(), std::vector<std::string>{"Set Sample Rate Error!"});
    EXPECT_EQ(e.h->session.demo, 1);
    EXPECT_EQ(e.h->session.status, STATUS_DEMO);
}

TEST(AcquisitionEmulator, AutoSetEndsOnARateWithTenToFiftyTransitions) {
    EmulatorHarness e("bench,instant");
    e.StartUp();
    HardwareSession& s = e.h->session;
    s.SetLevel(0, 10, 1.0f);
    e.h->flow.AutoSet();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet() && e.h->CaptureCount() > 0; }));
    EXPECT_EQ(s.GetLevel(0).first, 0);  // both levels at "CMOS (2.50V)"
    EXPECT_EQ(s.GetLevel(1).first, 0);
    // The try that ended the search is the last capture: its busiest signal changes 10 to
    // 50 times.
    const int x = MaxTransitions(e.h->Captures().back());
    EXPECT_GE(x, 10);
    EXPECT_LE(x, 50);
}

TEST(AcquisitionEmulator, AutoSetWithNoGoodRateTriesNineteenTimesThenRateZero) {
    // Bit 0 of `counter` changes at every sample: every try is too busy, at every rate.
    EmulatorHarness e("counter,instant");
    HardwareSession& s = e.h->session;
    TriggerOnAclk(s);
    e.StartUp();
    std::vector<int> tried;
    std::mutex triedMutex;
    s.SetDocumentHook([&] {
        std::lock_guard lock(triedMutex);
        tried.push_back(s.rateIndex);
    });
    e.h->flow.AutoSet();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet() && !tried.empty(); }));
    std::lock_guard lock(triedMutex);
    std::vector<int> expected = {9, 4, 2, 1};
    expected.resize(19, 0);
    EXPECT_EQ(tried, expected);
    EXPECT_EQ(s.rateIndex, 0);
    EXPECT_TRUE(e.emu->Violations().empty());
}

TEST(AcquisitionEmulator, StopEndsAnAutoSetThatWaitsForATrigger) {
    EmulatorHarness e("counter,instant");
    NeverTrigger(e.h->session);
    e.StartUp();
    e.h->flow.AutoSet();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->session.status == STATUS_WAITING; }));
    e.h->flow.RequestStop();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }, 2s));
    EXPECT_EQ(e.h->session.rateIndex, 9);  // the rate being tried stays
    EXPECT_EQ(e.h->session.stopRequested, 0);
    // Nothing waits any more: the status says so, as after a stopped run.
    EXPECT_EQ(e.h->session.status, STATUS_CONNECT);
    // Commands flow again: a forced capture runs.
    e.RunOnce(RUN_MODE_FORCE);
    EXPECT_EQ(e.h->CaptureCount(), 1);
}

TEST(AcquisitionEmulator, LostInstrumentIsRecoveredWithEverySettingSentAgain) {
    EmulatorHarness e("counter,instant");
    HardwareSession& s = e.h->session;
    NeverTrigger(s);
    s.rateIndex = 7;
    s.preTriggerPercent = 40;
    e.StartUp();
    const auto configured = e.emu->Registers();
    s.runMode = RUN_MODE_NORMAL;
    e.h->flow.Run();
    ASSERT_TRUE(e.h->Pump([&] { return s.status == STATUS_WAITING; }));
    e.emu->Unplug();
    ASSERT_TRUE(e.h->Pump([&] { return s.status == STATUS_SEARCHING; }));
    EXPECT_EQ(s.capture.hasData, 0);
    e.emu->Replug();
    ASSERT_TRUE(e.h->Pump([&] { return s.capture.hasData == 1 && s.status == STATUS_WAITING; }));
    // The fresh instrument holds the configuration again (the run bit aside, it is armed).
    auto now = e.emu->Registers();
    for (int r = 0; r < 15; ++r)
        EXPECT_EQ(now[r] & ~(uint64_t{1} << 34), configured[r] & ~(uint64_t{1} << 34)) << r;
    e.h->flow.RequestStop();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
}

// A stop while the instrument is away does not end the wait, nor hurry it: the instrument
// is still asked every 10 ms, not as fast as the thread can go.
TEST(AcquisitionEmulator, StopDuringALostInstrumentWaitKeepsTheTenMillisecondPace) {
    EmulatorHarness e("counter,instant");
    HardwareSession& s = e.h->session;
    NeverTrigger(s);
    e.StartUp();
    s.runMode = RUN_MODE_NORMAL;
    e.h->flow.Run();
    ASSERT_TRUE(e.h->Pump([&] { return s.status == STATUS_WAITING; }));
    e.emu->Unplug();
    ASSERT_TRUE(e.h->Pump([&] { return s.status == STATUS_SEARCHING; }));
    e.h->flow.RequestStop();
    // At 10 ms a check, 100 refused opens take a second; a loop without its pause
    // gets through them at once and the instrument comes back.
    e.emu->ReplugAfterOpens(100);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(s.status, STATUS_SEARCHING);
    EXPECT_EQ(s.capture.hasData, 0);
    e.emu->Replug();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
    EXPECT_EQ(s.capture.hasData, 1);
    EXPECT_EQ(s.stopRequested, 0);
}

// "New Project" stops, waits and resets the document; a run held in the lost-instrument wait
// outlasts that wait. The reset must not mark it idle, or it could never be stopped again.
TEST(AcquisitionEmulator, ResetDuringALostInstrumentRunLeavesTheRunStoppable) {
    EmulatorHarness e("counter,instant");
    HardwareSession& s = e.h->session;
    e.StartUp();
    s.runMode = RUN_MODE_AUTO;
    e.h->flow.Run();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() >= 1; }));
    e.emu->Unplug();
    ASSERT_TRUE(e.h->Pump([&] { return s.status == STATUS_SEARCHING; }));
    e.h->flow.RequestStop();
    s.Reset();
    EXPECT_EQ(s.idle, 0);  // the run is still executing
    e.emu->Replug();
    e.h->flow.RequestStop();
    EXPECT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }, 3s));
    EXPECT_EQ(s.stopRequested, 0);
}

TEST(AcquisitionEmulator, SettingDuringAutoIsSentAndTheRunResumes) {
    EmulatorHarness e("counter,instant");
    e.StartUp();
    HardwareSession& s = e.h->session;
    e.h->flow.triggerModeSelection = RUN_MODE_AUTO;
    e.h->flow.Start();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() >= 1; }));
    s.rateIndex = 3;
    e.h->flow.QueueSetting(CMD_SET_RATE);
    ASSERT_TRUE(e.h->Pump([&] { return e.h->flow.wasIdle == 1 && s.idle == 0; }));
    const int before = e.h->CaptureCount();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() > before; }));
    EXPECT_EQ(s.runMode, RUN_MODE_AUTO);
    EXPECT_EQ((e.emu->Registers()[7] >> 16) & 0xFF, 4u);  // selector 1 of rate 3
    e.h->flow.RequestStop();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
}

TEST(AcquisitionEmulator, ExitEndsAWaitingCaptureAndALostInstrumentWait) {
    for (bool unplug : {false, true}) {
        EmulatorHarness e("counter,instant");
        NeverTrigger(e.h->session);
        e.StartUp();
        e.h->session.runMode = RUN_MODE_NORMAL;
        e.h->flow.Run();
        ASSERT_TRUE(e.h->Pump([&] { return e.h->session.status == STATUS_WAITING; }));
        if (unplug) {
            e.emu->Unplug();
            ASSERT_TRUE(e.h->Pump([&] { return e.h->session.status == STATUS_SEARCHING; }));
        }
        const auto t0 = std::chrono::steady_clock::now();
        e.h->Shutdown();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s) << unplug;
    }
}

}  // namespace

namespace {

// Runs Auto, changes the rate, and returns once the interrupted run's resumption is queued
// but not yet dispatched: the window in which the panel's next action lands.
void StopForARateChange(EmulatorHarness& e) {
    e.StartUp();
    e.h->flow.triggerModeSelection = RUN_MODE_AUTO;
    e.h->flow.Start();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() >= 1 && e.h->session.idle == 0; }));
    e.h->session.rateIndex = 3;
    e.h->flow.QueueSetting(CMD_SET_RATE);
    ASSERT_TRUE(e.h->Pump([&] {
        const auto q = e.h->flow.QueuedCommands();
        return std::find(q.begin(), q.end(), CMD_RUN) != q.end();
    }));
}

TEST(AcquisitionEmulator, ASettingBeforeTheResumedRunReachesTheInstrumentFirst) {
    EmulatorHarness e("counter,instant");
    StopForARateChange(e);
    HardwareSession& s = e.h->session;
    s.SetLevel(0, kLevelUserIndex, 0.5f);
    e.h->flow.QueueSetting(CMD_SET_LEVELS);
    const auto q = e.h->flow.QueuedCommands();
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q.back(), CMD_RUN);
    EXPECT_EQ(std::count(q.begin(), q.end(), CMD_SET_LEVELS), 1);
    const int before = e.h->CaptureCount();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() > before; }));
    // The resumed run captures with the new threshold, and nothing waits behind it.
    EXPECT_EQ(e.emu->Registers()[7] & 0xFF, probelink::ThresholdCode(s.RawThreshold(0)));
    EXPECT_EQ((e.emu->Registers()[7] >> 16) & 0xFF, 4u);
    for (int code : e.h->flow.QueuedCommands()) EXPECT_NE(code, CMD_SET_LEVELS);
    e.h->flow.Start();  // Stop
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
}

TEST(AcquisitionEmulator, StopBeforeTheResumedRunKeepsItStopped) {
    EmulatorHarness e("counter,instant");
    StopForARateChange(e);
    EXPECT_TRUE(e.h->flow.RunActive());  // the Start button reads Stop
    e.h->flow.Start();
    EXPECT_FALSE(e.h->flow.RunActive());
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
    const int stoppedAt = e.h->CaptureCount();
    // A second of dispatch ticks: no run starts again.
    const auto until = std::chrono::steady_clock::now() + 300ms;
    e.h->Pump([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(e.h->CaptureCount(), stoppedAt);
    EXPECT_EQ(e.h->session.idle, 1);
    EXPECT_EQ((e.emu->Registers()[7] >> 16) & 0xFF, 4u);  // the rate still went through
}

}  // namespace
