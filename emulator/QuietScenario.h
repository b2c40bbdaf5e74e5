// Scenario "quiet": every input low, nothing ever changes.
#pragma once

#include "Scenario.h"

namespace emulator {

class QuietScenario : public Scenario {
public:
    std::string Name() const override { return "quiet"; }
    std::uint64_t Levels(std::int64_t, std::int64_t) const override { return 0; }
    std::int64_t NextChange(std::int64_t, std::int64_t) const override { return kNever; }
    ClockTrain ClockEdges(int) const override { return ClockTrain{}; }
};

}  // namespace emulator
