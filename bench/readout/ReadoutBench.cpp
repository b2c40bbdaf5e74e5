// SPDX-License-Identifier: GPL-3.0-or-later
// What the pointer and the search cost: the pulse readout on a compressed capture of 10^9
// samples, filtering 10^4 decoded items, and a value change dump of that capture.
#include <benchmark/benchmark.h>

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "base/SignalTable.h"
#include "decode/DecodedSearch.h"
#include "decode/PointerReadout.h"
#include "document/VcdFile.h"

namespace {

constexpr int kSignal = 2;

// 1024 runs of about 10^6 samples each; A0 changes level every run but every eighth.
CaptureBuffer HugeCompressed() {
    // Pairs alternate a word and its run length. Where p % 8 is 7 the word repeats the one before,
    // so pairs 6, 7 and 8 all hold 0x1 and a level there spans three runs. Bit 0 is set in both
    // words; bits 1 to 33 change. With 1024 pairs the lengths add up to 999,999,487.
    CaptureBuffer c;
    c.SetCompressed(1);
    for (int p = 0; p < kCapturePairs; ++p) {
        c.words[2 * p] = (p % 8 == 7 ? (p - 1) & 1 : p & 1) ? 0x3FFFFFFFFull : 0x1ull;
        c.words[2 * p + 1] = 976'561 + static_cast<uint64_t>(p % 3);
    }
    c.RecountSamples();
    return c;
}

void BM_PulseReadoutCompressed(benchmark::State& state) {
    const CaptureBuffer c = HugeCompressed();
    int64_t sample = 0;
    // For that capture the step is 1,003,008 samples, longer than the longest run of 976,563, so
    // consecutive readouts land in different runs. 997 does not divide the count, so each lap
    // shifts by 511 samples.
    const int64_t step = c.SampleCount() / 997;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadPulseAt(c, kSignal, sample));
        sample = (sample + step) % c.SampleCount();
    }
    state.counters["samples"] = static_cast<double>(c.SampleCount());
}
BENCHMARK(BM_PulseReadoutCompressed);

void BM_FilterDecodedItems(benchmark::State& state) {
    AnnotationList items;
    // Because 37 is odd, the low byte takes all 256 values before repeating. The longest text,
    // 0xFF, fits the buffer with its terminator.
    for (int i = 0; i < 10'000; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%X", (i * 37) & 0xFF);
        items.push_back({i * 10, i * 10 + 9, text, AnnotationKind::Box});
    }
    const DecodedQuery q = ParseDecodedQuery("K");
    for (auto _ : state) benchmark::DoNotOptimize(FilterAnnotations(items, q));
}
BENCHMARK(BM_FilterDecodedItems)->Unit(benchmark::kMicrosecond);

// Discards the data, so the dump is timed without file output.
class CountingSink : public ExportSink {
  public:
    void Write(const char*, std::size_t size) override { bytes += size; }
    std::size_t bytes = 0;
};

void BM_VcdOfCompressedCapture(benchmark::State& state) {
    const CaptureBuffer c = HugeCompressed();
    SignalTable signals;
    DisplayList rows;
    rows.Reset();
    const VcdSource source{c, &signals, &rows, 2e-9};
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new sink per pass keeps the counter at the size of one dump.
        CountingSink sink;
        WriteVcd(sink, source);
        bytes = sink.bytes;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["samples"] = static_cast<double>(c.SampleCount());
}
BENCHMARK(BM_VcdOfCompressedCapture)->Unit(benchmark::kMicrosecond);

}  // namespace
