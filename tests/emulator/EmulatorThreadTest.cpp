// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator driven by two threads at once: one talks to it through ProbeLink as the
// acquisition thread does, the other injects faults as an acquisition test does.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "Backend.h"
#include "EmulatorBackend.h"
#include "EmulatorHost.h"
#include "ProbeLink.h"

namespace {

using emulator::EmulatorBackend;

// Uses the emulator from two threads at once and checks that captures recover and that a waiting
// read can be interrupted. In the first test a worker configures, arms, polls and reads through
// the C exports while the main thread injects faults; a failed arm or poll sends it back to search
// and configure. Two atomics carry the stop flag and the capture count between the threads. The
// second test unplugs the instrument while a read is waiting.
TEST(EmulatorThreadTest, CapturesSurviveFaultsInjectedFromAnotherThread) {
    std::string error;
    auto owned = EmulatorBackend::Create("counter,instant", &error);
    ASSERT_TRUE(owned) << error;
    // Taken before ownership moves to ProbeLink, and used only until the backend is replaced at
    // the end.
    EmulatorBackend* emu = owned.get();
    probelink::InstallBackend(std::move(owned));
    probelink::InstallSleep([](std::uint32_t) {});
    std::int32_t count = 0;
    std::uint32_t locations[16];
    ASSERT_EQ(SearchLA(&count, locations), 1);

    std::atomic<bool> stop{false};
    std::atomic<int> completed{0};
    std::thread acquisition([&] {
        std::array<std::uint64_t, 2048> samples{};
        bool configured = false;
        while (!stop.load()) {
            if (!configured) {
                // As after a lost instrument: search again, which makes the next flush send all.
                std::int32_t n = 0;
                std::uint32_t loc[16];
                SearchLA(&n, loc);
                configured = LASetSampleRate(0, 10, 0, 0) == 1 && LASetThresholdVolt(0, 1.2f, 1.2f) == 1;
                continue;
            }
            if (LATrigPre(0, 0, 0, 0, 1280, 25) != 1) {
                configured = false;
                continue;
            }
            std::uint64_t levels = 0;
            std::int32_t done = 0;
            int r = 1;
            // Stops early on a result other than 1, such as the 2 that a short status reply gives.
            for (int i = 0; i < 5 && r == 1 && !done; ++i) r = LAReadLogic(0, &levels, &done);
            if (LATrigLast(0, samples.data()) == 1 && done && samples[1] == samples[0] + 1) {
                completed.fetch_add(1);
            } else if (r != 1) {
                configured = false;
            }
        }
    });
    for (int round = 0; round < 200; ++round) {
        // Each fault comes up forty times. Replug directly follows Unplug, so the other three are
        // injected with the instrument present.
        switch (round % 5) {
            case 0:
                emu->Unplug();
                break;
            case 1:
                emu->Replug();
                break;
            case 2:
                emu->CutNextStatus();
                break;
            case 3:
                emu->DropNextReply();
                break;
            case 4:
                emu->StaleBeforeNextBracket(0, 2);
                break;
        }
        (void)emu->Registers();
        (void)emu->LastCapture();
        std::this_thread::yield();
    }
    emu->Replug();
    // Counted only after the last fault, so the three further captures must finish once the
    // instrument is back. The wait is bounded at 2000 pauses.
    const int before = completed.load();
    for (int i = 0; i < 2000 && completed.load() < before + 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop.store(true);
    // The worker calls through the backend and the sleep hook, so it must have ended before either
    // is removed.
    acquisition.join();
    EXPECT_GE(completed.load(), before + 3) << "captures complete again once the instrument is back";
    probelink::InstallSleep(nullptr);
    probelink::InstallBackend(nullptr);
}

TEST(EmulatorThreadTest, UnplugDuringARealClockReadWaitEndsItWithAnError) {
    emulator::EmulatorOptions o;
    o.readTimeoutMs = 200;
    EmulatorBackend emu(o);  // the real steady clock: the read really waits, without the lock
    emutest::EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    // Without a reply the read below has nothing to return and must wait, so the unplug after 20
    // ms falls within its 200 ms.
    emu.DropNextReply();
    host.Frame(emulator::kOpStart);
    std::thread unplugger([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        emu.Unplug();  // must not wait for the read to end
    });
    std::uint8_t b = 0;
    std::uint32_t got = 0;
    // Reads directly because ReadBytes drops the status. The literal 1 must be the handle that
    // host got from the first open.
    const auto status = emu.Read(1, &b, 1, &got);
    unplugger.join();
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(status, probelink::UsbStatus::IoError);
    EXPECT_FALSE(emu.Plugged());
}

}  // namespace
