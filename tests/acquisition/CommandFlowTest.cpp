// SPDX-License-Identifier: GPL-3.0-or-later
// The view's command flow and the acquisition thread, in demo mode (no instrument): queue
// rules, dispatch, stop, the restart after a setting, demo captures and shutdown.
#include <gtest/gtest.h>

#include <chrono>

#include "AcquisitionHarness.h"
#include "probelink/ScriptedBackend.h"

namespace {

using namespace std::chrono_literals;

struct DemoFlow : ::testing::Test {
    void SetUp() override {
        probelink::testing::InstallScriptedBackend({});  // nothing attached: demo mode
        h = std::make_unique<AcquisitionHarness>();
        ASSERT_EQ(h->flow.StartUp(), 0);
        ASSERT_EQ(h->session.demo, 1);
    }
    void TearDown() override {
        h.reset();
        probelink::InstallBackend(nullptr);
    }
    std::unique_ptr<AcquisitionHarness> h;
};

TEST(CommandQueue, AutoSetIsQueuedOnceOthersAlways) {
    HardwareSession session;
    CHardThread thread;
    CommandFlow flow(session, thread);
    flow.Queue(CMD_AUTOSET);
    flow.Queue(CMD_SET_RATE);
    flow.Queue(CMD_AUTOSET);
    flow.Queue(CMD_SET_RATE);
    EXPECT_EQ(flow.QueuedCommands(), (std::vector<int>{CMD_AUTOSET, CMD_SET_RATE, CMD_SET_RATE}));
}

TEST(CommandQueue, NothingIsPostedWhileBusyAndAnEmptyQueueChecks) {
    HardwareSession session;
    CHardThread thread;  // not started: posts are dropped, the choice is what counts
    CommandFlow flow(session, thread);
    flow.Queue(CMD_SET_LEVELS);
    session.busy = 1;
    EXPECT_EQ(flow.Dispatch(), -1);
    session.busy = 0;
    EXPECT_EQ(flow.Dispatch(), CMD_SET_LEVELS);
    EXPECT_EQ(flow.Dispatch(), CMD_CHECK);
}

TEST(CommandQueue, QueueSettingRecordsWhetherARunExecutes) {
    HardwareSession session;
    CHardThread thread;
    CommandFlow flow(session, thread);
    flow.QueueSetting(CMD_SET_LEVELS);
    EXPECT_EQ(flow.wasIdle, 1);
    EXPECT_EQ(session.stopRequested, 0);
    session.idle = 0;
    flow.QueueSetting(CMD_SET_RATE);
    EXPECT_EQ(flow.wasIdle, 0);
    EXPECT_EQ(session.stopRequested, 1);
    // The run has stopped, its completion has not resumed it yet: a second setting finds
    // the session idle and keeps the resumption.
    session.idle = 1;
    session.stopRequested = 0;
    flow.QueueSetting(CMD_SET_LEVELS);
    EXPECT_EQ(flow.wasIdle, 0);
    EXPECT_TRUE(flow.RunActive());
}

TEST(CommandQueue, ASettingGoesAheadOfAQueuedRun) {
    HardwareSession session;
    CHardThread thread;
    CommandFlow flow(session, thread);
    flow.Queue(CMD_SET_RATE);
    flow.Queue(CMD_RUN);
    flow.QueueSetting(CMD_SET_LEVELS);
    flow.QueueSetting(CMD_AUTOSET);
    flow.QueueSetting(CMD_AUTOSET);
    EXPECT_EQ(flow.QueuedCommands(), (std::vector<int>{CMD_SET_RATE, CMD_SET_LEVELS, CMD_AUTOSET, CMD_RUN}));
    EXPECT_EQ(flow.wasIdle, 1);
    // Start pressed now stops: the queued run is taken back.
    EXPECT_TRUE(flow.RunActive());
    flow.Start();
    EXPECT_EQ(flow.QueuedCommands(), (std::vector<int>{CMD_SET_RATE, CMD_SET_LEVELS, CMD_AUTOSET}));
    EXPECT_FALSE(flow.RunActive());
    flow.Start();
    EXPECT_EQ(flow.QueuedCommands().back(), CMD_RUN);
}

TEST_F(DemoFlow, StopWhileIdleLeavesNoStopBehind) {
    h->flow.RequestStop();
    h->session.RequestStop();
    EXPECT_EQ(h->session.stopRequested, 0);
    h->flow.ForceTrigger();
    ASSERT_TRUE(h->Pump([&] { return h->CaptureCount() == 1 && h->Quiet(); }));
    EXPECT_EQ(h->session.status, STATUS_CONNECT);
}

TEST_F(DemoFlow, DemoCapturesShiftByOneSampleEach) {
    h->flow.triggerModeSelection = RUN_MODE_AUTO;
    h->flow.Start();
    ASSERT_TRUE(h->Pump([&] { return h->CaptureCount() >= 3; }));
    h->flow.Start();  // pressed again while running: stop
    ASSERT_TRUE(h->Pump([&] { return h->Quiet(); }));
    const auto caps = h->Captures();
    for (size_t i = 1; i < caps.size(); ++i) {
        EXPECT_EQ(caps[i].words[0], caps[i - 1].words[1]) << i;
        EXPECT_EQ(caps[i].words[2046], caps[i - 1].words[2047]) << i;
    }
}

TEST_F(DemoFlow, SettingDuringARunRestartsInTheTriggerModesMode) {
    h->flow.triggerModeSelection = RUN_MODE_AUTO;
    h->flow.Start();
    ASSERT_TRUE(h->Pump([&] { return h->session.idle == 0 && h->CaptureCount() >= 1; }));
    h->flow.triggerModeSelection = RUN_MODE_NORMAL;  // chosen in the list, not yet applied
    h->session.rateIndex = 5;
    h->flow.QueueSetting(CMD_SET_RATE);
    // The run stops, the rate command runs, and the run comes back in Normal mode.
    ASSERT_TRUE(h->Pump([&] {
        return h->flow.wasIdle == 1 && h->session.runMode == RUN_MODE_NORMAL && h->session.idle == 0;
    }));
    const int before = h->CaptureCount();
    ASSERT_TRUE(h->Pump([&] { return h->CaptureCount() > before; }));
}

TEST_F(DemoFlow, TriggerModeChangeWhileRunningRestarts) {
    h->flow.Start();
    ASSERT_TRUE(h->Pump([&] { return h->session.idle == 0; }));
    h->flow.SetTriggerMode(RUN_MODE_SINGLE);
    // A single capture, then the run ends by itself.
    ASSERT_TRUE(h->Pump([&] { return h->session.runMode == RUN_MODE_SINGLE && h->Quiet(); }));
    EXPECT_EQ(h->session.status, STATUS_CONNECT);
}

TEST_F(DemoFlow, AutoSetIsIgnoredInDemoMode) {
    h->flow.AutoSet();
    EXPECT_TRUE(h->flow.QueuedCommands().empty());
}

TEST_F(DemoFlow, ExitEndsARunningAcquisitionAtOnce) {
    h->flow.Start();
    ASSERT_TRUE(h->Pump([&] { return h->CaptureCount() >= 1; }));
    const auto t0 = std::chrono::steady_clock::now();
    h->Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    EXPECT_FALSE(h->run.Running());
}

}  // namespace
