// SPDX-License-Identifier: GPL-3.0-or-later
// Scenario "quiet": every input low, nothing ever changes, and no trigger condition is ever
// met (not even a bus value of 0): a waiting capture never completes.
#pragma once

#include "Scenario.h"

namespace emulator {

class QuietScenario : public Scenario {
  public:
    std::string Name() const override { return "quiet"; }
    std::uint64_t Levels(std::int64_t, std::int64_t) const override { return 0; }
    std::int64_t NextChange(std::int64_t, std::int64_t) const override { return kNever; }
    ClockTrain ClockEdges(int) const override { return ClockTrain{}; }
    bool CanTrigger() const override { return false; }
};

}  // namespace emulator
