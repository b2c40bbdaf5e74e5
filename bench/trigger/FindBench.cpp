// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a trigger condition and pulse statistics: the cost follows the runs, not the
// samples. Find over a million runs; statistics over the instrument's largest compressed
// capture (1024 runs of a million samples each).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/PulseStatistics.h"
#include "trigger/TriggerFind.h"

namespace {

constexpr int kRuns = 1'000'000;

// A counter on bits 8-15 stepping every run, signal 2 toggling: runs of 1-8 samples.
std::vector<trigger::SampleRun> MillionRuns() {
    std::vector<trigger::SampleRun> runs;
    runs.reserve(kRuns);
    std::int64_t first = 0;
    for (int i = 0; i < kRuns; ++i) {
        const std::int64_t length = 1 + (i * 7) % 8;
        runs.push_back({first, length, (static_cast<std::uint64_t>(i & 0xFF) << 8) | ((i & 1) << 2)});
        first += length;
    }
    return runs;
}

void FindAnEdge(benchmark::State& state) {
    const auto runs = MillionRuns();
    trigger::UnitCondition rising;
    rising.edgeOn = true;
    rising.edgeSignal = 2;
    rising.edgeType = trigger::kEdgeRising;
    for (auto _ : state) benchmark::DoNotOptimize(trigger::FindInRuns(runs, 0, rising, rising));
    state.counters["runs"] = kRuns;
}
BENCHMARK(FindAnEdge)->Unit(benchmark::kMillisecond);

void FindABusValueHeldLong(benchmark::State& state) {
    const auto runs = MillionRuns();
    trigger::UnitCondition value;
    value.dataOn = true;
    value.dataMask = 0xFF00;
    value.dataMax = 0x2A00;
    value.durationOn = true;
    value.durationMin = 3;
    value.durationMax = 1000;
    value.durationCompare = static_cast<int>(trigger::Compare::InsideRange);
    trigger::UnitCondition edge;
    edge.edgeOn = true;
    edge.edgeSignal = 2;
    edge.edgeType = trigger::kEdgeEither;
    for (auto _ : state) benchmark::DoNotOptimize(trigger::FindInRuns(runs, 3, value, edge));
}
BENCHMARK(FindABusValueHeldLong)->Unit(benchmark::kMillisecond);

void StatisticsOfABillionSamples(benchmark::State& state) {
    CaptureBuffer c;
    c.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) {
        c.words[static_cast<std::size_t>(2 * p)] = (p % 2) << 5;
        c.words[static_cast<std::size_t>(2 * p + 1)] = 999'999 + p % 3;
    }
    c.RecountSamples();
    for (auto _ : state) benchmark::DoNotOptimize(SignalStatistics(c, 5, 0, c.SampleCount()));
}
BENCHMARK(StatisticsOfABillionSamples)->Unit(benchmark::kMicrosecond);

}  // namespace
