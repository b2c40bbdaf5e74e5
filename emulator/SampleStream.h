// SPDX-License-Identifier: GPL-3.0-or-later
// The sample words the instrument records: a scenario read through the input thresholds
// at the sample times t0 + n * period.
#pragma once

#include <cstdint>

#include "Scenario.h"
#include "trigger/TriggerMatch.h"

namespace emulator {

// Signals whose threshold lies outside their voltage swing read constant.
struct InputThresholds {
    std::uint64_t alwaysHigh = 0;
    std::uint64_t alwaysLow = 0;

    // Level A (codeA) serves ACLK and A0-A15, level B BCLK and B0-B15.
    static InputThresholds FromCodes(int codeA, int codeB, const Scenario& scenario);
    std::uint64_t Apply(std::uint64_t levels) const;
};

// Threshold in volts that a threshold code sets on an ideal instrument.
double ThresholdVolts(int code);

class SampleStream final : public trigger::RunSource {
  public:
    // Sample indices stay below this, so that sample times cannot overflow at any period.
    static constexpr std::int64_t kMaxSample = std::int64_t{1} << 44;

    // stepNs: the period passed to the scenario (0 for an external clock).
    SampleStream(const Scenario& scenario, std::int64_t t0, std::int64_t period, std::int64_t stepNs,
                 InputThresholds thresholds);

    std::uint64_t Value(std::int64_t n) const override;
    std::int64_t TimeOf(std::int64_t n) const { return t0_ + n * period_; }
    // Smallest n with TimeOf(n) >= t.
    std::int64_t SampleAtOrAfter(std::int64_t t) const;
    // How many samples from n on certainly equal Value(n): at least 1, at most cap.
    std::int64_t RunLength(std::int64_t n, std::int64_t cap) const override;

  private:
    const Scenario& scenario_;
    std::int64_t t0_;
    std::int64_t period_;
    std::int64_t step_;
    InputThresholds thresholds_;
};

}  // namespace emulator
