// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger setup edited on the user-interface thread while the acquisition thread arms
// captures from it: every copy either side takes is one whole setup, never part of two.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EmulatorHarness.h"
#include "document/CLADoc.h"
#include "trigger/TriggerModel.h"

namespace {

using namespace std::chrono_literals;

// Two setups that differ in every field the configuration reads or writes. Their duration
// limits are already in samples at the test's rate, as the trigger step leaves them.
TriggerSetup SetupOnA(const HardwareSession& s) {
    TriggerSetup t;
    t.triggerA.edgeEnable = 1;
    t.triggerA.edgeSignal = 0;  // ACLK, rising: fires at once on the counter
    t.triggerB.edgeEnable = 1;
    t.triggerB.edgeSignal = 1;
    t.durationUnit = {kDurationNs, kDurationNs};
    t.durationLimitMax = {5000, 4000};
    t.durationLimitMin = {1000, 800};
    t.triggerA.durationMax = s.NsToSamples(5000);
    t.triggerA.durationMin = s.NsToSamples(1000);
    t.triggerB.durationMax = s.NsToSamples(4000);
    t.triggerB.durationMin = s.NsToSamples(800);
    t.triggerType = kTriggerRisingEdge;
    t.combination = kOnlyA;
    return t;
}

TriggerSetup SetupOnB() {
    TriggerSetup t;
    t.triggerA.edgeEnable = 1;
    t.triggerA.edgeSignal = 2;
    t.triggerA.edgeType = kEdgeFalling;
    t.triggerB.edgeEnable = 1;
    t.triggerB.edgeSignal = 1;  // BCLK, falling
    t.triggerB.edgeType = kEdgeFalling;
    t.durationUnit = {kDurationSamples, kDurationSamples};
    t.durationLimitMax = {7, 9};
    t.durationLimitMin = {3, 4};
    t.triggerA.durationMax = 7;
    t.triggerA.durationMin = 3;
    t.triggerB.durationMax = 9;
    t.triggerB.durationMin = 4;
    t.triggerType = kTriggerAdvance;
    t.combination = kOnlyB;
    return t;
}

bool SameUnit(const TriggerSetting& x, const TriggerSetting& y) {
    return x.edgeEnable == y.edgeEnable && x.edgeSignal == y.edgeSignal && x.edgeType == y.edgeType &&
           x.durationMax == y.durationMax && x.durationMin == y.durationMin;
}

bool Same(const TriggerSetup& x, const TriggerSetup& y) {
    return SameUnit(x.triggerA, y.triggerA) && SameUnit(x.triggerB, y.triggerB) &&
           x.durationUnit == y.durationUnit && x.durationLimitMax == y.durationLimitMax &&
           x.durationLimitMin == y.durationLimitMin && x.triggerType == y.triggerType &&
           x.combination == y.combination;
}

// The dialog's Ok and its trigger step during an Auto run, as the window sends them: the
// setup replaced whole, the trigger step queued (the run stops, the step is sent, the run
// resumes). The trigger step writes the limits in samples back while the window writes the
// next setup; the refinement of every capture reads it meanwhile.
TEST(TriggerSetupRace, EditsDuringAnAutoRunAreSentAndReadWhole) {
    EmulatorHarness e("counter,instant");
    HardwareSession& s = e.h->session;
    s.rateIndex = 6;  // 80 ns a sample
    const TriggerSetup onA = SetupOnA(s);
    const TriggerSetup onB = SetupOnB();
    s.SetTrigger(onA);
    e.StartUp();
    e.h->flow.triggerModeSelection = RUN_MODE_AUTO;
    e.h->flow.Start();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() >= 1; }));

    constexpr int kEdits = 60;
    for (int n = 0; n < kEdits; ++n) {
        s.SetTrigger(n % 2 ? onB : onA);
        if (n % 3 == 0) e.h->flow.QueueSetting(CMD_SET_TRIGGER);
        e.h->run.Dispatch();
        const TriggerSetup seen = s.Trigger();
        ASSERT_TRUE(Same(seen, onA) || Same(seen, onB)) << n;
        std::this_thread::sleep_for(1ms);
    }
    // The last setup reaches the instrument, and the run goes on capturing with it.
    const TriggerSetup& last = (kEdits - 1) % 2 ? onB : onA;
    e.h->flow.QueueSetting(CMD_SET_TRIGGER);
    ASSERT_TRUE(e.h->Pump([&] { return e.h->flow.wasIdle == 1 && s.idle == 0; }));
    const int before = e.h->CaptureCount();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->CaptureCount() > before; }));
    EXPECT_TRUE(Same(s.Trigger(), last));
    EXPECT_EQ(s.forceUnit, last.combination == kOnlyB ? 1 : 0);
    e.h->flow.RequestStop();
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
    EXPECT_TRUE(e.emu->Violations().empty());
}

// The dialog's confirmation of a bus type writes the bus id and resolves its mask in one
// step: a capture armed meanwhile never holds one bus's id with another's mask.
TEST(TriggerSetupRace, AConfirmedBusTypeIsNeverSeenUnresolved) {
    CLADoc doc;
    doc.signalTable.ClearBuses();
    BusList& buses = doc.signalTable.buses;
    SignalTable::AddBus(buses, 0x0F, 0, 0, 2);
    SignalTable::AddBus(buses, 0xF0, 0, 0, 2);
    ASSERT_EQ(buses.size(), 2u);
    const int low = buses[0].id;
    const int high = buses[1].id;
    auto page = [](int busId) {
        TriggerPageValues<TriggerSetting> p;
        p.busId = busId;
        p.value = 5;
        return p;
    };
    doc.ConfirmTriggerType(kTriggerData, page(low));

    std::atomic<bool> editing{true};
    std::atomic<int> mixed{0};
    std::atomic<int> copies{0};
    std::thread acquisition([&] {
        while (editing || copies == 0) {
            const TriggerSetup t = doc.hardware.Trigger();
            const uint64_t want = t.dataBusId[kTriggerUnitA] == low ? 0x0F : 0xF0;
            if (t.triggerA.dataEnable != 1 || t.triggerA.dataMask != want) ++mixed;
            ++copies;
            std::this_thread::yield();
        }
    });
    while (copies == 0) std::this_thread::yield();  // both sides at work together
    int last = low;
    for (int n = 0; n < 10000 || copies < 10000; ++n) {
        last = n % 2 ? high : low;
        doc.ConfirmTriggerType(kTriggerData, page(last));
    }
    editing = false;
    acquisition.join();
    EXPECT_EQ(mixed, 0) << "of " << copies << " copies";
    EXPECT_EQ(doc.hardware.Trigger().dataBusId[kTriggerUnitA], last);
    EXPECT_EQ(doc.hardware.Trigger().triggerA.dataMask, last == low ? 0x0Fu : 0xF0u);
}

}  // namespace
