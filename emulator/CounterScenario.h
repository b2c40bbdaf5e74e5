// SPDX-License-Identifier: GPL-3.0-or-later
// Scenario "counter": the 34 signal bits count up by one per sample.
#pragma once

#include "Scenario.h"

namespace emulator {

// With the internal clock the count steps once per sample period; with an external clock
// it steps every kExternalStepNs, so ACLK (bit 0) has rising edges at odd counts.
class CounterScenario : public Scenario {
  public:
    static constexpr std::int64_t kExternalStepNs = 1000;

    std::string Name() const override { return "counter"; }
    std::uint64_t Levels(std::int64_t t, std::int64_t stepNs) const override;
    std::int64_t NextChange(std::int64_t t, std::int64_t stepNs) const override;
    ClockTrain ClockEdges(int source) const override;
};

}  // namespace emulator
