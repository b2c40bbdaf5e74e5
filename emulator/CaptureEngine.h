// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's acquisition: START begins sampling (once the run bit is set), ARM enables
// the trigger, and the capture is complete when the samples after the trigger are recorded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ClockSetup.h"
#include "InstrumentProtocol.h"
#include "RegisterFile.h"
#include "SampleStream.h"
#include "Scenario.h"
#include "TriggerUnit.h"

namespace emulator {

using MemoryWords = std::array<std::uint64_t, kMemoryWords>;

// What the last capture did, for tests and diagnostics.
struct CaptureReport {
    bool started = false;   // START received
    bool sampling = false;  // run bit and START: recording
    bool armed = false;
    bool forced = false;  // triggered by a force bit instead of a condition
    bool triggered = false;
    bool complete = false;
    bool compressed = false;
    bool external = false;
    int rateIndex = 0;
    int order = 0;              // interleave order of the memory dump
    int preTriggerSamples = 0;  // (1024 - post) x 2; memory word of the trigger
    std::int64_t periodNs = 0;  // sample period, or external clock period
    std::int64_t firstSampleTime = 0;
    std::int64_t triggerTime = 0;  // time of the trigger sample
    std::int64_t completionTime = 0;
};

class CaptureEngine {
  public:
    // instant: a capture is complete as soon as its trigger is known, whatever the clock says.
    explicit CaptureEngine(bool instant) : instant_(instant) {}

    void Reset();
    // Each returns a description of a problem with the programmed registers, or "".
    std::string OnStart(std::int64_t now, const RegisterFile& regs, std::shared_ptr<const Scenario> scenario,
                        int externalOrder);
    std::string OnRunBit(std::int64_t now, const RegisterFile& regs, std::shared_ptr<const Scenario> scenario,
                         int externalOrder);
    void OnArm(std::int64_t now, const RegisterFile& regs);
    void OnForceWrite(std::int64_t now, const RegisterFile& regs);

    // Continues a search that is still open and reports whether the latest capture is complete.
    bool Complete(std::int64_t now);
    // The words of the last completed capture (all 0 before the first) and their byte order.
    const MemoryWords& Memory() const { return memory_; }
    int MemoryOrder() const { return memoryOrder_; }
    CaptureReport Report() const;

    // Runs of equal samples examined per search step; a trigger beyond that stays unseen in
    // instant mode, and costs further polls with a running clock.
    static constexpr std::int64_t kSearchRuns = std::int64_t{1} << 18;
    static constexpr std::int64_t kPollSearchRuns = std::int64_t{1} << 16;

  private:
    struct Capture {
        bool startReceived = false;
        bool sampling = false;
        bool began = false;  // sampling has begun once since START
        bool armed = false;
        bool abandoned = false;
        bool searching = false;
        bool forced = false;
        bool committed = false;
        std::shared_ptr<const Scenario> scenario;
        ClockSetup clock;
        int order = 0;
        std::unique_ptr<SampleStream> stream;  // null: an external clock that never ticks
        std::int64_t period = 1;
        int pre = 0;
        TriggerUnit units[2];
        bool active[2] = {false, false};
        bool both = false;
        std::int64_t from = 0;
        TriggerUnit::Scan scans[2];
        std::optional<std::int64_t> found[2];
        std::optional<std::int64_t> trigger;
        std::int64_t completion = 0;
        MemoryWords words{};
    };

    std::string BeginSampling(std::int64_t now, const RegisterFile& regs, int externalOrder);
    void BeginSearch(std::int64_t armSample, const RegisterFile& regs);
    void SearchStep(std::int64_t budget);
    void Triggered(std::int64_t sample);
    bool IsComplete(std::int64_t now) const;

    bool instant_;
    Capture cap_;
    MemoryWords memory_{};
    int memoryOrder_ = 0;
};

}  // namespace emulator
