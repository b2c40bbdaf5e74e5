// A repeating sequence of level changes on a few signals, looked up by time.
#pragma once

#include <cstdint>
#include <vector>

namespace emulator {

class PeriodicPattern {
public:
    struct Event {
        std::int64_t offset;   // within [0, period)
        std::uint64_t levels;  // levels of the pattern's signals from this offset on
    };

    PeriodicPattern() = default;
    // events sorted by offset, non-empty; the levels before the first event are the last event's.
    PeriodicPattern(std::int64_t period, std::vector<Event> events);

    std::uint64_t Levels(std::int64_t t) const;
    std::int64_t NextChange(std::int64_t t) const;
    std::int64_t Period() const { return period_; }
    const std::vector<Event>& Events() const { return events_; }

private:
    std::int64_t period_ = 1;
    std::vector<Event> events_;
};

// Collects level settings in time order and turns them into a pattern.
class PatternBuilder {
public:
    explicit PatternBuilder(std::uint64_t idleLevels) : levels_(idleLevels) {}
    // From time t on, the signals of `mask` take the bits of `values`.
    void Set(std::int64_t t, std::uint64_t mask, std::uint64_t values);
    PeriodicPattern Build(std::int64_t period) const;

private:
    std::uint64_t levels_;
    std::vector<PeriodicPattern::Event> events_;
};

}  // namespace emulator
