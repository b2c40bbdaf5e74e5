// SPDX-License-Identifier: GPL-3.0-or-later
// A repeating sequence of level changes on a few signals, looked up by time.
#pragma once

#include <atomic>
#include <cstddef>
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
    PeriodicPattern(const PeriodicPattern& other);
    PeriodicPattern& operator=(const PeriodicPattern& other);

    std::uint64_t Levels(std::int64_t t) const;
    std::int64_t NextChange(std::int64_t t) const;
    std::int64_t Period() const { return period_; }
    const std::vector<Event>& Events() const { return events_; }

  private:
    // Index of the event in force at `phase`, or events_.size() before the first event.
    std::size_t Locate(std::int64_t phase) const;

    std::int64_t period_ = 1;
    std::vector<Event> events_;
    // Samples are read in time order, so the last event found is the likely answer.
    mutable std::atomic<std::size_t> hint_{0};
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
