// SPDX-License-Identifier: GPL-3.0-or-later
// Scenario "counter".
#include "CounterScenario.h"

#include "InstrumentProtocol.h"

namespace emulator {

namespace {
std::int64_t Step(std::int64_t stepNs) {
    return stepNs > 0 ? stepNs : CounterScenario::kExternalStepNs;
}
}  // namespace

std::uint64_t CounterScenario::Levels(std::int64_t t, std::int64_t stepNs) const {
    return static_cast<std::uint64_t>(t / Step(stepNs)) & kSignalMask;
}

std::int64_t CounterScenario::NextChange(std::int64_t t, std::int64_t stepNs) const {
    const std::int64_t s = Step(stepNs);
    return (t / s + 1) * s;
}

ClockTrain CounterScenario::ClockEdges(int source) const {
    // Bit 0 rises when the count becomes odd, bit 1 when it reaches 2 mod 4.
    if (source == 0) return ClockTrain{kExternalStepNs, 2 * kExternalStepNs};
    return ClockTrain{2 * kExternalStepNs, 4 * kExternalStepNs};
}

}  // namespace emulator
