// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling a scenario through the input thresholds.
#include "SampleStream.h"

#include <algorithm>

#include "InstrumentProtocol.h"

namespace emulator {

namespace {
// The library's code is 121.84782608695653 - 10.869565217391305 x raw setting, and an
// ideal instrument's threshold is 2.7 V minus the raw setting.
constexpr double kCodeOffset = 121.84782608695653;
constexpr double kCodePerVolt = 10.869565217391305;
constexpr double kReference = 2.7;
}  // namespace

// Higher codes mean higher thresholds: code 100 gives 2.7 - 21.848 / 10.870, about 0.69 V.
double ThresholdVolts(int code) {
    return kReference - (kCodeOffset - code) / kCodePerVolt;
}

InputThresholds InputThresholds::FromCodes(int codeA, int codeB, const Scenario& scenario) {
    InputThresholds t;
    const double thr[2] = {ThresholdVolts(codeA), ThresholdVolts(codeB)};
    for (int s = 0; s < kSignalCount; ++s) {
        // Even signal numbers use level A and odd ones level B.
        const double level = thr[s % 2];
        const SignalVolts v = scenario.Volts(s);
        // A signal reads high only when its voltage is strictly above the threshold, so a high
        // voltage equal to it counts as always low. Signals that swing across the threshold enter
        // neither mask and follow the scenario.
        if (v.low > level)
            t.alwaysHigh |= std::uint64_t{1} << s;
        else if (v.high <= level)
            t.alwaysLow |= std::uint64_t{1} << s;
    }
    return t;
}

std::uint64_t InputThresholds::Apply(std::uint64_t levels) const {
    return ((levels & ~alwaysLow) | alwaysHigh) & kSignalMask;
}

SampleStream::SampleStream(const Scenario& scenario, std::int64_t t0, std::int64_t period,
                           std::int64_t stepNs, InputThresholds thresholds)
    : scenario_(scenario),
      t0_(t0),
      period_(period > 0 ? period : 1),
      step_(stepNs),
      thresholds_(thresholds) {}

std::uint64_t SampleStream::Value(std::int64_t n) const {
    return thresholds_.Apply(scenario_.Levels(TimeOf(n), step_));
}

std::int64_t SampleStream::SampleAtOrAfter(std::int64_t t) const {
    // Both branches round up. With t0 = 0 and period 10, t = -25 gives -2 because division
    // truncates toward zero, and t = 25 gives 34 / 10 = 3.
    if (t <= t0_) return -((t0_ - t) / period_);
    return (t - t0_ + period_ - 1) / period_;
}

std::int64_t SampleStream::RunLength(std::int64_t n, std::int64_t cap) const {
    if (cap <= 1) return 1;
    const std::uint64_t constant = thresholds_.alwaysHigh | thresholds_.alwaysLow;
    // With every signal pinned by its threshold, scenario changes cannot alter the sample word.
    if ((constant & kSignalMask) == kSignalMask) return cap;
    const std::int64_t change = scenario_.NextChange(TimeOf(n), step_);
    // Handled before the conversion below, whose additions could overflow on kNever.
    if (change == kNever) return cap;
    const std::int64_t next = SampleAtOrAfter(change);
    // A change that falls before the next sample still yields 1. The result may understate the
    // run, since the change may concern a pinned signal.
    return std::clamp<std::int64_t>(next - n, 1, cap);
}

}  // namespace emulator
