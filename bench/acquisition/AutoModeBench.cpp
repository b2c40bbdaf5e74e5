// SPDX-License-Identifier: GPL-3.0-or-later
// Auto mode at the fastest rate against the instant emulator: captures per second through
// the session, the acquisition thread and the command flow, beside the floor that the
// acquisition's own waits set (fill wait, one 10 ms poll sleep, 35 ms before the bracket
// close, the pause between captures).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Backend.h"
#include "EmulatorBackend.h"
#include "acquisition/AcquisitionRun.h"
#include "acquisition/CommandFlow.h"
#include "acquisition/HardwareSession.h"

namespace {

constexpr int kRate = 0;
constexpr int kPreTrigger = 25;
constexpr double kPollSleepMs = 10;
constexpr double kSettleMs = 35;  // before the bracket close of the memory read
constexpr double kPausePerRateMs = 10;

// The waits one Auto capture cannot avoid, in milliseconds.
double FloorMsPerCapture(const HardwareSession& s) {
    const double periodNs = static_cast<double>(s.SamplesToNs(1));
    const double fill = std::floor((kPreTrigger * 20.48 + 1) * periodNs * 1e-6 + 1);
    return fill + kPollSleepMs + kSettleMs + (kRate + 1) * kPausePerRateMs;
}

void AutoModeCaptures(benchmark::State& state) {
    std::string error;
    probelink::InstallBackend(emulator::EmulatorBackend::Create("counter,instant", &error));
    probelink::InstallSleep(nullptr);  // ProbeLink's real pauses: they are part of the floor
    HardwareSession session;
    std::mutex mutex;
    std::condition_variable stored;
    long captures = 0;
    AcquisitionRun run(session);
    CommandFlow& flow = run.Flow();
    run.SetCaptureHook([&] {
        {
            std::lock_guard lock(mutex);
            ++captures;
        }
        stored.notify_all();
    });
    run.Start();
    session.rateIndex = kRate;
    session.preTriggerPercent = kPreTrigger;
    if (!flow.StartUp()) {
        state.SkipWithError("no emulated instrument");
        return;
    }
    flow.QueueSetting(CMD_CONFIGURE_ALL);
    flow.triggerModeSelection = RUN_MODE_AUTO;
    session.runMode = RUN_MODE_AUTO;
    flow.Run();
    // The view's dispatch tick, on a thread of its own.
    std::atomic<bool> ticking{true};
    std::thread ui([&] {
        while (ticking) {
            run.Dispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // Settle into the run: wait for the first capture.
    {
        std::unique_lock lock(mutex);
        stored.wait(lock, [&] { return captures >= 1; });
    }
    long seen;
    {
        std::lock_guard lock(mutex);
        seen = captures;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        stored.wait(lock, [&] { return captures > seen; });
        seen = captures;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double floorMs = FloorMsPerCapture(session);
    state.counters["captures_per_s"] = static_cast<double>(state.iterations()) / seconds;
    state.counters["of_floor_pct"] =
        100.0 * (static_cast<double>(state.iterations()) / seconds) / (1000.0 / floorMs);
    state.counters["floor_per_s"] = 1000.0 / floorMs;
    state.counters["floor_ms"] = floorMs;
    ticking = false;
    ui.join();
    run.Shutdown();
    probelink::InstallSleep(nullptr);
    probelink::InstallBackend(nullptr);
}

}  // namespace

BENCHMARK(AutoModeCaptures)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);
