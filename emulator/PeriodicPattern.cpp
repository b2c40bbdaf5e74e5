// SPDX-License-Identifier: GPL-3.0-or-later
// Periodic level patterns.
#include "PeriodicPattern.h"

#include <algorithm>

namespace emulator {

namespace {
// The % operator truncates toward zero, so a negative t would give a negative remainder; adding p
// brings it into [0, p). For t = -3 and p = 10 the result is 7.
std::int64_t FloorMod(std::int64_t t, std::int64_t p) {
    const std::int64_t m = t % p;
    return m < 0 ? m + p : m;
}
}  // namespace

PeriodicPattern::PeriodicPattern(std::int64_t period, std::vector<Event> events)
    : period_(period > 0 ? period : 1), events_(std::move(events)) {
    if (events_.empty()) events_.push_back(Event{0, 0});
}

// Written out because std::atomic cannot be copied. The copy restarts its hint at 0, which affects
// only where its first lookup begins.
PeriodicPattern::PeriodicPattern(const PeriodicPattern& other)
    : period_(other.period_), events_(other.events_), hint_(0) {}

PeriodicPattern& PeriodicPattern::operator=(const PeriodicPattern& other) {
    period_ = other.period_;
    events_ = other.events_;
    hint_.store(0, std::memory_order_relaxed);
    return *this;
}

// Tries the hinted event and its successor before falling back to a binary search. Relaxed
// ordering is enough because a hint is checked against the offsets before it is used, so a stale
// one costs time, not correctness.
std::size_t PeriodicPattern::Locate(std::int64_t phase) const {
    const std::size_t n = events_.size();
    for (std::size_t k = hint_.load(std::memory_order_relaxed), step = 0; step < 2 && k < n; ++k, ++step) {
        if (events_[k].offset <= phase && (k + 1 == n || phase < events_[k + 1].offset)) {
            hint_.store(k, std::memory_order_relaxed);
            return k;
        }
    }
    auto it = std::upper_bound(events_.begin(), events_.end(), phase,
                               [](std::int64_t p, const Event& e) { return p < e.offset; });
    if (it == events_.begin()) return n;
    const std::size_t k = static_cast<std::size_t>(std::prev(it) - events_.begin());
    hint_.store(k, std::memory_order_relaxed);
    return k;
}

std::uint64_t PeriodicPattern::Levels(std::int64_t t) const {
    const std::size_t k = Locate(FloorMod(t, period_));
    return k == events_.size() ? events_.back().levels : events_[k].levels;
}

std::int64_t PeriodicPattern::NextChange(std::int64_t t) const {
    const std::int64_t phase = FloorMod(t, period_);
    const std::int64_t base = t - phase;
    const std::size_t k = Locate(phase);
    // With period 100 and events at 20 and 60, t = 250 yields 260 and t = 210, before the first
    // event, yields 220. At t = 270 no event is left in this period, so the result wraps to 320.
    const std::size_t next = k == events_.size() ? 0 : k + 1;
    if (next < events_.size()) return base + events_[next].offset;
    return base + period_ + events_.front().offset;
}

// Calls must come in non-decreasing t, as nothing sorts the events later. A second call at the
// same t amends the last event, and a call that leaves the levels unchanged adds none.
void PatternBuilder::Set(std::int64_t t, std::uint64_t mask, std::uint64_t values) {
    levels_ = (levels_ & ~mask) | (values & mask);
    if (!events_.empty() && events_.back().offset == t) {
        events_.back().levels = levels_;
    } else if (events_.empty() || events_.back().levels != levels_) {
        events_.push_back(PeriodicPattern::Event{t, levels_});
    }
}

PeriodicPattern PatternBuilder::Build(std::int64_t period) const {
    return PeriodicPattern(period, events_);
}

}  // namespace emulator
