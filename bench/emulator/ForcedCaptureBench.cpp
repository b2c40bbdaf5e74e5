// SPDX-License-Identifier: GPL-3.0-or-later
// CPU time of one forced capture cycle (LATrigPre, status polls, LATrigLast) through
// ProbeLink's C exports against the instant emulator, and of one full register flush; the
// pauses of the capture exports are skipped.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "Backend.h"
#include "EmulatorBackend.h"
#include "ProbeLink.h"

namespace {

void InstallEmulator(const char* options) {
    std::string error;
    probelink::InstallBackend(emulator::EmulatorBackend::Create(options, &error));
    probelink::InstallSleep([](std::uint32_t) {});
    std::int32_t count = 0;
    std::uint32_t locations[16];
    SearchLA(&count, locations);
}

void ForcedCaptureCycle(benchmark::State& state, const char* options) {
    InstallEmulator(options);
    const int rate = static_cast<int>(state.range(0));
    LASetSampleRate(0, rate, 0, 0);
    LASetThresholdVolt(0, 1.2f, 1.2f);
    LASetPreTrigger(0, 25);
    std::array<std::uint64_t, 2048> samples{};
    std::int64_t polls = 0;
    for (auto _ : state) {
        LATrigPre(0, 0, 0, 0, 1280, 25);
        std::uint64_t levels = 0;
        std::int32_t done = 0;
        while (!done && LAReadLogic(0, &levels, &done) == 1) ++polls;
        LATrigLast(0, samples.data());
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["polls/cycle"] = benchmark::Counter(static_cast<double>(polls) / state.iterations());
    probelink::InstallSleep(nullptr);
    probelink::InstallBackend(nullptr);
}

void BM_ForcedCaptureCounter(benchmark::State& state) {
    ForcedCaptureCycle(state, "counter,instant");
}
void BM_ForcedCaptureBench(benchmark::State& state) {
    ForcedCaptureCycle(state, "bench,instant");
}

// All 16 registers (80 acknowledged byte writes) in one configuration transaction: each
// search resets the written copy, so the next pre-trigger setting flushes everything.
void BM_FullRegisterFlush(benchmark::State& state) {
    InstallEmulator("bench,instant");
    std::int32_t count = 0;
    std::uint32_t locations[16];
    for (auto _ : state) {
        state.PauseTiming();
        SearchLA(&count, locations);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LASetPreTrigger(0, 25));
    }
    probelink::InstallSleep(nullptr);
    probelink::InstallBackend(nullptr);
}

}  // namespace

BENCHMARK(BM_ForcedCaptureCounter)->Arg(0)->Arg(10)->Arg(17)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForcedCaptureBench)->Arg(0)->Arg(10)->Arg(17)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRegisterFlush)->Unit(benchmark::kMicrosecond);
