// SPDX-License-Identifier: GPL-3.0-or-later
// ProbeLink's own cost per export, over a backend that answers at once: a full register
// flush (80 acknowledged byte writes), an unchanged configuration, a poll, and the memory
// read with its unpack. The pauses the protocol prescribes are not slept.
#include <benchmark/benchmark.h>

#include <vector>

#include "Backend.h"
#include "LibraryState.h"
#include "ProbeLink.h"

namespace probelink {
namespace {

// Acknowledges commands, answers polls with "done" and memory reads with a counting dump;
// keeps no record, so that the measurement is ProbeLink's and not the fake's.
class AnsweringBackend : public UsbBackend {
  public:
    AnsweringBackend() {
        for (int i = 0; i < 10240; ++i) memory_.push_back(static_cast<std::uint8_t>(i));
    }
    UsbStatus ListLocations(std::uint32_t* locations, int capacity, int* count) override {
        if (capacity > 0) locations[0] = 1;
        *count = 1;
        return UsbStatus::Ok;
    }
    UsbStatus OpenByLocation(std::uint32_t, UsbHandle* handle) override {
        *handle = 1;
        return UsbStatus::Ok;
    }
    UsbStatus SetTimeouts(UsbHandle, std::uint32_t, std::uint32_t) override { return UsbStatus::Ok; }
    UsbStatus Read(UsbHandle, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* received) override {
        std::uint32_t n = 0;
        while (n < count && pos_ < pending_.size()) buffer[n++] = pending_[pos_++];
        *received = n;
        return UsbStatus::Ok;
    }
    UsbStatus Write(UsbHandle, const std::uint8_t* data, std::uint32_t count,
                    std::uint32_t* written) override {
        *written = count;
        pending_.clear();
        pos_ = 0;
        switch (data[0]) {
            case 0xBB:
                pending_ = {0xBB, 1, 2, 3, 4, 5, 0};
                break;
            case 0xCC:
                pending_ = memory_;
                break;
            default:
                pending_.push_back(data[0]);
        }
        return UsbStatus::Ok;
    }
    UsbStatus Close(UsbHandle) override { return UsbStatus::Ok; }
    UsbStatus ReadEE(UsbHandle, std::uint32_t, std::uint16_t* value) override {
        *value = 0xFFFF;
        return UsbStatus::Ok;
    }
    UsbStatus WriteEE(UsbHandle, std::uint32_t, std::uint16_t) override { return UsbStatus::Ok; }
    UsbStatus EraseEE(UsbHandle) override { return UsbStatus::Ok; }

  private:
    std::vector<std::uint8_t> memory_;
    std::vector<std::uint8_t> pending_;
    std::size_t pos_ = 0;
};

void Install() {
    InstallBackend(std::make_unique<AnsweringBackend>());
    InstallSleep([](std::uint32_t) {});
    std::int32_t count = 0;
    std::uint32_t locations[16];
    SearchLA(&count, locations);
}

void BM_FullFlush(benchmark::State& state) {
    Install();
    for (auto _ : state) {
        State().image.ResetAfterSearch();  // every register differs again
        benchmark::DoNotOptimize(LASetSampleRate(0, 3, 0, 0));
    }
}
BENCHMARK(BM_FullFlush);

void BM_UnchangedConfiguration(benchmark::State& state) {
    Install();
    LASetSampleRate(0, 3, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(LASetSampleRate(0, 3, 0, 0));
}
BENCHMARK(BM_UnchangedConfiguration);

void BM_Poll(benchmark::State& state) {
    Install();
    std::uint64_t value = 0;
    std::int32_t done = 0;
    for (auto _ : state) benchmark::DoNotOptimize(LAReadLogic(0, &value, &done));
}
BENCHMARK(BM_Poll);

void BM_ForcedCaptureCycle(benchmark::State& state) {
    Install();
    std::vector<std::uint64_t> samples(2048);
    std::uint64_t value = 0;
    std::int32_t done = 0;
    for (auto _ : state) {
        LATrigPre(0, 0, 0, 0, 40, 50.0);
        LAReadLogic(0, &value, &done);
        LATrigLast(0, samples.data());
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_ForcedCaptureCycle);

}  // namespace
}  // namespace probelink
