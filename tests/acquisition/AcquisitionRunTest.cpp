// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of an acquisition run against the emulated instrument: a stop that comes while a
// run is posted skips it, stop-and-wait returns only once no command executes or is posted,
// suspend keeps every command back until resume.
#include <gtest/gtest.h>

#include <chrono>

#include "EmulatorHarness.h"

namespace {

using namespace std::chrono_literals;

void NeverTrigger(HardwareSession& s) {
    s.EditTrigger([](TriggerSetup& t) {
        t.triggerA = TriggerSetting{};
        t.triggerA.edgeEnable = 1;
        t.triggerA.edgeSignal = 33;  // B15 of the counter rises after 2^33 samples
    });
}

// A stop right after the run's dispatch: whether the thread has begun the run or not, the
// run ends (a lost stop would leave the Auto run capturing for ever), after one capture at
// most.
TEST(AcquisitionRun, AStopWhileARunIsPostedSkipsIt) {
    EmulatorHarness e("counter,instant");
    e.StartUp();
    HardwareSession& s = e.h->session;
    for (int i = 0; i < 50; ++i) {
        const int before = e.h->CaptureCount();
        s.runMode = RUN_MODE_AUTO;
        e.h->flow.Queue(CMD_RUN);
        ASSERT_EQ(e.h->run.Dispatch(), CMD_RUN);
        e.h->flow.RequestStop();
        ASSERT_TRUE(AcquisitionHarness::WaitFor([&] { return e.h->run.Idle(); }, 5s)) << i;
        EXPECT_EQ(s.idle, 1) << i;
        EXPECT_FALSE(e.h->flow.RunActive()) << i;
        EXPECT_LE(e.h->CaptureCount(), before + 1) << i;
    }
}

// The session alone: the skip and the start are one step, so a stop between the post and
// Run is never lost.
TEST(AcquisitionRun, RunSkipsAPostedRunThatWasStopped) {
    HardwareSession s;  // the test thread plays both threads, in demo mode
    s.demo = 1;
    s.runMode = RUN_MODE_FORCE;
    int captures = 0;
    s.SetDocumentHook([&] { ++captures; });
    s.MarkRunPosted();
    s.RequestStop();
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(captures, 0);
    EXPECT_EQ(s.idle, 1);
    EXPECT_FALSE(s.RunExecutingOrPosted());
    // Not posted, the same stop does nothing, and the next run goes ahead.
    s.RequestStop();
    EXPECT_EQ(s.Run(), 1);
    EXPECT_EQ(captures, 1);
}

TEST(AcquisitionRun, StopAndWaitWaitsForAPostedRunAndSkipsIt) {
    EmulatorHarness e("counter,instant");
    NeverTrigger(e.h->session);  // begun or not, the run captures nothing before its stop
    e.StartUp();
    HardwareSession& s = e.h->session;
    for (int i = 0; i < 20; ++i) {
        const int before = e.h->CaptureCount();
        s.runMode = RUN_MODE_NORMAL;
        e.h->flow.Queue(CMD_RUN);
        ASSERT_EQ(e.h->run.Dispatch(), CMD_RUN);
        ASSERT_TRUE(e.h->run.StopAndWait(5s)) << i;
        // Nothing runs or is on its way when it returns.
        EXPECT_TRUE(e.h->run.Idle()) << i;
        EXPECT_FALSE(s.RunExecutingOrPosted()) << i;
        EXPECT_EQ(e.h->CaptureCount(), before) << i;
    }
}

TEST(AcquisitionRun, StopAndWaitEndsAPostedAutoSetThatWaitsForATrigger) {
    EmulatorHarness e("counter,instant");
    NeverTrigger(e.h->session);
    e.StartUp();
    e.h->flow.AutoSet();
    ASSERT_EQ(e.h->run.Dispatch(), CMD_AUTOSET);
    ASSERT_TRUE(e.h->run.StopAndWait(5s));
    EXPECT_TRUE(e.h->run.Idle());
    EXPECT_EQ(e.h->session.stopRequested, 0);
    EXPECT_EQ(e.h->CaptureCount(), 0);
}

TEST(AcquisitionRun, SuspendPostsNothingUntilResume) {
    EmulatorHarness e("counter,instant");
    e.StartUp();
    e.h->flow.Queue(CMD_SET_LEVELS);
    ASSERT_TRUE(e.h->run.Suspend(5s));
    EXPECT_EQ(e.h->run.Dispatch(), -1);
    EXPECT_EQ(e.h->flow.QueuedCommands(), std::vector<int>{CMD_SET_LEVELS});
    e.h->run.Resume();
    EXPECT_EQ(e.h->run.Dispatch(), CMD_SET_LEVELS);
}

}  // namespace
