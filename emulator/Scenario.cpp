// SPDX-License-Identifier: GPL-3.0-or-later
// Scenario defaults and the scenario registry.
#include "Scenario.h"

#include "BenchScenario.h"
#include "CounterScenario.h"
#include "QuietScenario.h"

namespace emulator {

SignalVolts Scenario::Volts(int) const {
    return SignalVolts{};
}

const std::vector<std::string>& ScenarioNames() {
    static const std::vector<std::string> names = {"bench", "counter", "quiet"};
    return names;
}

// Each name here must also be listed in ScenarioNames, which is a separate list. Matching is exact
// and case-sensitive, and every call creates a new scenario that the caller owns.
std::unique_ptr<Scenario> MakeScenario(const std::string& name) {
    if (name == "bench") return std::make_unique<BenchScenario>();
    if (name == "counter") return std::make_unique<CounterScenario>();
    if (name == "quiet") return std::make_unique<QuietScenario>();
    return nullptr;
}

}  // namespace emulator
