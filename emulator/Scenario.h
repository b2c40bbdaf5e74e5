// SPDX-License-Identifier: GPL-3.0-or-later
// A named signal scenario: the state of the 34 inputs as a function of time.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace emulator {

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// Rising edges of a clock input at first + k * period (k >= 0); period 0 means no edges.
struct ClockTrain {
    std::int64_t first = 0;
    std::int64_t period = 0;
};

// Voltages of one input at its two states.
struct SignalVolts {
    double low = 0.0;
    double high = 3.3;
};

class Scenario {
  public:
    virtual ~Scenario() = default;
    virtual std::string Name() const = 0;
    // Bit n set = signal n is at its high voltage at time t (ns). stepNs is the sample period
    // of the running capture (0 with an external clock); only the counter depends on it.
    virtual std::uint64_t Levels(std::int64_t t, std::int64_t stepNs) const = 0;
    // First time after t at which Levels may differ from Levels(t); kNever if never.
    virtual std::int64_t NextChange(std::int64_t t, std::int64_t stepNs) const = 0;
    // Rising edges of ACLK (source 0) or BCLK (source 1) while an external clock is in use.
    virtual ClockTrain ClockEdges(int source) const = 0;
    virtual SignalVolts Volts(int signal) const;
    // False for a scenario on which no trigger condition is ever met (forcing still works).
    virtual bool CanTrigger() const { return true; }
};

// The scenario names accepted by MakeScenario, the default first.
const std::vector<std::string>& ScenarioNames();
// Null for an unknown name.
std::unique_ptr<Scenario> MakeScenario(const std::string& name);

}  // namespace emulator
