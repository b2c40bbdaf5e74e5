// SPDX-License-Identifier: GPL-3.0-or-later
// Project files: encoding, decoding and whole-file save and load of the default demo project
// and of a large one; and walking a compressed capture sample by sample.
#include <benchmark/benchmark.h>

#include <random>

#include "common/TempFolder.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

// Times project records encoded and decoded in memory, then written to and read from a real file,
// and finally compares two ways of visiting the samples of a compressed capture. The project
// benchmarks are templates over a Make function, which fills the document before timing starts, so
// each runs on both the default and the large project. Byte and item totals set after the loops
// turn the times into throughput.
void DefaultProject(CLADoc& doc) {
    doc.NewDocumentDefaults();
    doc.Capture().Edit([](CaptureBuffer& c) {
        // The product wraps modulo 2^64. The multiplier is odd, so different indices give
        // different words.
        for (size_t i = 0; i < kCaptureWords; ++i) c.words[i] = i * 0x9E3779B97F4A7C15ull;
    });
}

// 255 buses, rows, marks and measurements: the largest file the layout allows.
void LargeProject(CLADoc& doc) {
    DefaultProject(doc);
    doc.signalTable.ClearBuses();
    // Each mask covers two neighbouring signals. The shift runs from 0 to 32, so the highest pair
    // is bits 32 and 33, and bus 33 starts again at bit 0.
    for (int i = 0; i < 255; ++i)
        SignalTable::AddBus(doc.signalTable.buses, uint64_t{3} << (i % 33), 0, 1, 2);
    // Runs after the buses are replaced, so that the rows follow the new set.
    doc.SyncRowsWithBuses();
    doc.marks.marks.clear();
    doc.marks.measurements.clear();
    for (int i = 0; i < 255; ++i) doc.marks.AddMark(i * 8, 0, "M" + std::to_string(i + 1));
    // Measurement i joins marks i and i + 1; the modulo makes the last one join mark 254 to mark 0
    // instead of a mark that does not exist.
    for (int i = 0; i < 255; ++i) doc.marks.AddMeasurement(i, (i + 1) % 255, i % 4, i % 34);
}

template <void (*Make)(CLADoc&)>
void BM_Encode(benchmark::State& state) {
    CLADoc doc;
    Make(doc);
    size_t bytes = 0;
    for (auto _ : state) {
        // Building the record from the document is timed together with encoding it.
        auto b = EncodeProjectRecord(RecordFromDocument(doc));
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

template <void (*Make)(CLADoc&)>
void BM_Decode(benchmark::State& state) {
    CLADoc doc;
    Make(doc);
    const auto b = EncodeProjectRecord(RecordFromDocument(doc));
    // One target serves all iterations, so after the first each read replaces a project already
    // loaded.
    CLADoc target;
    for (auto _ : state) {
        if (!ReadProjectBytes(target, b.data(), b.size())) state.SkipWithError("refused");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.size()));
}

template <void (*Make)(CLADoc&)>
void BM_WriteThenRead(benchmark::State& state) {
    CLADoc doc;
    Make(doc);
    CLADoc target;
    const TempFolder folder;
    const std::string path = folder.File("bench.kvx");
    // Taken once before the loop. Throughput counts these bytes once per write and read pair, not
    // twice.
    const int64_t bytes = ProjectFileLength(doc);
    for (auto _ : state) {
        // The read runs only if the write succeeded.
        if (!WriteProject(doc, path) || !ReadProject(target, path)) state.SkipWithError("failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

CaptureBuffer LongCompressed() {
    CaptureBuffer b;
    std::mt19937_64 rng(7);
    for (int p = 0; p < kCapturePairs; ++p) {
        b.words[2 * p] = rng();
        // 1024 runs of nearly this length make up the total. The fixed seed gives both walks the
        // same capture.
        b.words[2 * p + 1] = 9765 + (rng() % 3);  // about 10^7 samples in all
    }
    b.compressed = 1;
    b.RecountSamples();
    return b;
}

// Sequential walk over a compressed capture of about 10^7 samples, per sample.
void BM_WalkCompressedSamples(benchmark::State& state) {
    const CaptureBuffer b = LongCompressed();
    for (auto _ : state) {
        uint64_t acc = 0;
        // XOR makes the result depend on every value visited, so the walk cannot be dropped as
        // unused.
        for (SampleWalker w(b); !w.Done(); w.Next()) acc ^= w.Value();
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * b.SampleCount());
}

// The same walk through PositionOfSample for every sample (a search per sample).
void BM_PositionOfEverySample(benchmark::State& state) {
    const CaptureBuffer b = LongCompressed();
    for (auto _ : state) {
        uint64_t acc = 0;
        for (int64_t s = 0; s < b.SampleCount(); ++s) acc ^= b.Word(b.PositionOfSample(s));
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * b.SampleCount());
}

}  // namespace

BENCHMARK(BM_Encode<DefaultProject>)->Name("EncodeDefaultProject");
BENCHMARK(BM_Decode<DefaultProject>)->Name("DecodeDefaultProject");
BENCHMARK(BM_WriteThenRead<DefaultProject>)->Name("WriteThenReadDefaultProjectFile");
BENCHMARK(BM_Encode<LargeProject>)->Name("EncodeLargestProject");
BENCHMARK(BM_Decode<LargeProject>)->Name("DecodeLargestProject");
BENCHMARK(BM_WriteThenRead<LargeProject>)->Name("WriteThenReadLargestProjectFile");
BENCHMARK(BM_WalkCompressedSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionOfEverySample)->Unit(benchmark::kMillisecond);
