// Periodic level patterns.
#include "PeriodicPattern.h"

#include <algorithm>

namespace emulator {

namespace {
std::int64_t FloorMod(std::int64_t t, std::int64_t p) {
    const std::int64_t m = t % p;
    return m < 0 ? m + p : m;
}
}  // namespace

PeriodicPattern::PeriodicPattern(std::int64_t period, std::vector<Event> events)
    : period_(period > 0 ? period : 1), events_(std::move(events)) {
    if (events_.empty()) events_.push_back(Event{0, 0});
}

std::uint64_t PeriodicPattern::Levels(std::int64_t t) const {
    const std::int64_t phase = FloorMod(t, period_);
    auto it = std::upper_bound(events_.begin(), events_.end(), phase,
                               [](std::int64_t p, const Event& e) { return p < e.offset; });
    return it == events_.begin() ? events_.back().levels : std::prev(it)->levels;
}

std::int64_t PeriodicPattern::NextChange(std::int64_t t) const {
    const std::int64_t phase = FloorMod(t, period_);
    const std::int64_t base = t - phase;
    auto it = std::upper_bound(events_.begin(), events_.end(), phase,
                               [](std::int64_t p, const Event& e) { return p < e.offset; });
    if (it != events_.end()) return base + it->offset;
    return base + period_ + events_.front().offset;
}

void PatternBuilder::Set(std::int64_t t, std::uint64_t mask, std::uint64_t values) {
    levels_ = (levels_ & ~mask) | (values & mask);
    if (!events_.empty() && events_.back().offset == t) {
        events_.back().levels = levels_;
    } else if (events_.empty() || events_.back().levels != levels_) {
        events_.push_back(PeriodicPattern::Event{t, levels_});
    }
}

PeriodicPattern PatternBuilder::Build(std::int64_t period) const { return PeriodicPattern(period, events_); }

}  // namespace emulator
