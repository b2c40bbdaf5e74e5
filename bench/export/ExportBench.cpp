// SPDX-License-Identifier: GPL-3.0-or-later
// CSV export speed beside one large write of the same number of bytes to the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "base/SignalTable.h"
#include "common/TempFolder.h"
#include "document/ExportSamples.h"

namespace {

// Times CSV export to a file, a plain write of equally many bytes, and formatting with no file at
// all. A Scene holds the capture, its buses and its rows; formatting it into a sink that only adds
// up sizes gives the byte count, which then sizes the plain write and the throughput figures.
// Comparing the three separates the cost of formatting from that of the file system.
class ByteCounter : public ExportSink {
  public:
    void Write(const char*, std::size_t size) override { bytes += size; }
    std::size_t bytes = 0;
};

struct Scene {
    CaptureBuffer capture;
    SignalTable signals;
    DisplayList rows;

    void AddBus(uint64_t mask) {
        // The bus goes in first because the row needs the id of the bus just appended.
        SignalTable::AddBus(signals.buses, mask, kLsbOnTop, kStyleDigital, kFormatHex);
        rows.Insert(kItemBus, signals.buses.back().id, -1, kDefaultRowHeight, 0, 0, 1);
    }
    // Points at this scene's own signals and rows, so the result must not outlive the scene.
    SampleTableSource Source() const { return {capture, &signals, &rows, "800 KS/s"}; }
    // Runs a complete formatting pass to learn the size, so call it outside timed code.
    std::size_t TableBytes() const {
        ByteCounter c;
        WriteSampleTable(c, capture, signals, rows, "800 KS/s");
        return c.bytes;
    }
};

// Advances the caller's state and returns it. A zero state would stay zero forever, so seeds must
// be nonzero.
uint64_t NextRandom(uint64_t& s) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
}

// 2048 random samples; five buses: all 34 signals, then four of eight.
Scene FiveBusCapture() {
    Scene s;
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (auto& w : s.capture.words) w = NextRandom(seed) & kSignalBitsMask;
    s.capture.RecountSamples();
    s.signals.ClearBuses();
    s.rows.Clear();
    s.AddBus(kSignalBitsMask);
    // Bits 2–9, 10–17, 18–25 and 26–33: together with the bus of all signals, most signals appear
    // twice in the table.
    for (int k = 0; k < 4; ++k) s.AddBus(uint64_t{0xFF} << (2 + 8 * k));
    return s;
}

// 1024 pairs covering 10^7 samples, shown as a fresh demo start shows them: one bus of all
// 34 signals.
Scene CompressedCapture() {
    constexpr int64_t kSamples = 10'000'000;
    Scene s;
    uint64_t seed = 12345;
    s.capture.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) {
        s.capture.words[2 * p] = NextRandom(seed) & kSignalBitsMask;
        // 10,000,000 / 1024 is 9765 with 640 left over, so the first 640 runs get 9766 samples and
        // the rest 9765, which adds up to exactly 10^7.
        const int64_t length = kSamples / kCapturePairs + (p < kSamples % kCapturePairs ? 1 : 0);
        // A run is stored as its length less one: 9766 samples become 9765.
        s.capture.words[2 * p + 1] = static_cast<uint64_t>(length - 1);
    }
    // Recounting comes after the flag and all words are set, as the sample count depends on them.
    s.capture.RecountSamples();
    s.signals.ClearBuses();
    s.rows.Clear();
    s.AddBus(kSignalBitsMask);
    return s;
}

// One write of `bytes` prepared bytes into a fresh file, in seconds.
double OneLargeWrite(const std::string& path, const std::vector<char>& bytes) {
    // Opening and closing the file are inside the measured time. There is no sync, so this is the
    // time to hand the data to the system, not to reach the disk.
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop continues from the first unwritten
    // byte.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunExport(benchmark::State& state, const Scene& scene) {
    TempFolder folder;
    const std::string path = folder.File("export.csv");
    const std::size_t bytes = scene.TableBytes();
    double exportSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        if (!ExportSamples(path, scene.Source(), error)) state.SkipWithError(error.c_str());
        // Wall-clock time is summed separately, because the ratio must compare the export with
        // OneLargeWrite on the same clock.
        exportSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The same byte count in one write, as often, for the ratio.
    const std::vector<char> block(bytes, 'x');
    double writeSeconds = 0;
    // As many writes as there were exports, so the two sums can be divided directly.
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        writeSeconds += OneLargeWrite(path + ".raw", block);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["one_write_MB/s"] = static_cast<double>(bytes) * state.iterations() / writeSeconds / 1e6;
    state.counters["export_MB/s"] = static_cast<double>(bytes) * state.iterations() / exportSeconds / 1e6;
    // 1 means the export is as fast as the plain write, 2 that it takes twice as long.
    state.counters["ratio"] = exportSeconds / writeSeconds;
}

void BM_CsvFiveBuses2048(benchmark::State& state) {
    RunExport(state, FiveBusCapture());
}
void BM_CsvCompressed1e7(benchmark::State& state) {
    // Static, so repeated calls reuse the capture instead of building it again.
    static const Scene scene = CompressedCapture();
    RunExport(state, scene);
}

// Formatting alone (no file), for the share the disk takes.
void BM_FormatOnlyCompressed1e7(benchmark::State& state) {
    static const Scene scene = CompressedCapture();
    ByteCounter c;
    for (auto _ : state) WriteSampleTable(c, scene.capture, scene.signals, scene.rows, "800 KS/s");
    // The counter lives across iterations and already holds the total, so it is not multiplied by
    // their number.
    state.SetBytesProcessed(static_cast<int64_t>(c.bytes));
}

}  // namespace

BENCHMARK(BM_CsvFiveBuses2048)->Unit(benchmark::kMillisecond);
// Each pass covers 10^7 samples, so a fixed count of three keeps the run short.
BENCHMARK(BM_CsvCompressed1e7)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FormatOnlyCompressed1e7)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {
void BM_FormatOnlyFiveBuses2048(benchmark::State& state) {
    const Scene scene = FiveBusCapture();
    ByteCounter c;
    for (auto _ : state) WriteSampleTable(c, scene.capture, scene.signals, scene.rows, "800 KS/s");
    state.SetBytesProcessed(static_cast<int64_t>(c.bytes));
}
}  // namespace
BENCHMARK(BM_FormatOnlyFiveBuses2048)->Unit(benchmark::kMillisecond);
