// SPDX-License-Identifier: GPL-3.0-or-later
// A session, its acquisition thread and the command flow, with the test thread playing the
// user-interface thread: Pump dispatches on a short tick until a condition holds.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "RecordingPrompts.h"
#include "acquisition/AcquisitionRun.h"
#include "acquisition/CommandFlow.h"
#include "acquisition/HardwareSession.h"

struct AcquisitionHarness {
    AcquisitionHarness() {
        run.SetPrompts(&prompts);
        run.SetCaptureHook([this] {
            std::lock_guard lock(capturesMutex);
            captures.push_back(session.SnapshotCapture());
        });
        run.Start();
    }
    ~AcquisitionHarness() { Shutdown(); }

    void Shutdown() { run.Shutdown(); }

    // Dispatches every tick until `done` holds; false after `limit`.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10),
              std::chrono::milliseconds tick = std::chrono::milliseconds(2)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            run.Dispatch();
            std::this_thread::sleep_for(tick);
        }
        return true;
    }
    // Waits without dispatching.
    static bool WaitFor(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    int CaptureCount() {
        std::lock_guard lock(capturesMutex);
        return static_cast<int>(captures.size());
    }
    std::vector<CaptureBuffer> Captures() {
        std::lock_guard lock(capturesMutex);
        return captures;
    }
    // Idle, not busy, nothing posted and nothing queued but the instrument check.
    bool Quiet() const { return run.Quiet(); }

    RecordingPrompts prompts;
    HardwareSession session;
    AcquisitionRun run{session};
    CommandFlow& flow = run.Flow();
    std::mutex capturesMutex;
    std::vector<CaptureBuffer> captures;
};
