// SPDX-License-Identifier: GPL-3.0-or-later
// The acquisition harness on the instrument emulator: the emulator is ProbeLink's backend,
// ProbeLink's own pauses are skipped, and the test keeps a handle for faults and inspection.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AcquisitionHarness.h"
#include "Backend.h"
#include "EmulatorBackend.h"

struct EmulatorHarness {
    explicit EmulatorHarness(const std::string& options) {
        std::string error;
        auto backend = emulator::EmulatorBackend::Create(options, &error);
        EXPECT_TRUE(backend) << error;
        emu = backend.get();
        probelink::InstallBackend(std::move(backend));
        probelink::InstallSleep([](std::uint32_t) {});
        h = std::make_unique<AcquisitionHarness>();
    }
    ~EmulatorHarness() {
        h.reset();
        probelink::InstallSleep(nullptr);
        probelink::InstallBackend(nullptr);
    }
    // Search, then send every setting as the view's start-up does.
    void StartUp() {
        ASSERT_EQ(h->flow.StartUp(), 1);
        h->flow.QueueSetting(CMD_CONFIGURE_ALL);
        ASSERT_TRUE(h->Pump([&] { return h->Quiet(); }));
        ASSERT_EQ(h->session.status, STATUS_CONNECT);
    }
    // Runs the mode once through the command flow until the run has ended by itself.
    void RunOnce(int mode) {
        if (mode == RUN_MODE_FORCE) {
            h->flow.ForceTrigger();
        } else {
            h->session.runMode = mode;
            h->flow.Run();
        }
        ASSERT_TRUE(h->Pump([&] { return h->Quiet(); }));
    }

    emulator::EmulatorBackend* emu = nullptr;
    std::unique_ptr<AcquisitionHarness> h;
};
