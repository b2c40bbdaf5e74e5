// SPDX-License-Identifier: GPL-3.0-or-later
// Maps the rate selectors and clock mode back to a sample rate.
#include "ClockSetup.h"

#include <array>

namespace emulator {

namespace {
// Decodes the two rate selectors and the clock mode into a sample period, an external clock source
// or an error with a usable fallback rate. Each mode accepts its own selector pairs, and the mode
// also settles the byte order of the memory dump.
constexpr std::array<std::int64_t, kRateCount> kPeriodsNs = {
    2, 4, 5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20480, 40960, 81920, 163840};
}  // namespace

std::int64_t RatePeriodNs(int rateIndex) {
    // Out-of-range indexes are clamped, so a fallback taken from a bad selector still gives a
    // period: index 25 gives 163840 ns.
    if (rateIndex < 0) rateIndex = 0;
    if (rateIndex >= kRateCount) rateIndex = kRateCount - 1;
    return kPeriodsNs[rateIndex];
}

ClockSetup ClockSetup::FromRegisters(const RegisterFile& regs) {
    ClockSetup c;
    const int s1 = regs.Selector1();
    const int s2 = regs.Selector2();
    const int mode = regs.ClockMode();
    auto internal = [&](int rate, int order) {
        c.rateIndex = rate;
        c.periodNs = RatePeriodNs(rate);
        c.order = order;
    };
    auto invalid = [&](int fallbackRate) {
        c.valid = false;
        c.problem = "rate selectors " + std::to_string(s1) + "/" + std::to_string(s2) + " in clock mode " +
                    std::to_string(mode) + " name no sample rate";
        internal(fallbackRate, 0);
    };
    // Compressed mode wants equal selectors: 5/5 is index 5, 40 ns.
    if (mode == kClockModeCompressed) {
        c.compressed = true;
        if (s1 == s2 && s1 < kRateCount)
            internal(s1, 1);
        else
            invalid(s2);
    } else if (mode == kClockModeFastest) {
        if (s1 == 0 && s2 == 0)
            internal(0, 1);
        else
            invalid(0);
    } else if (mode == kClockModeNormal) {
        if (s1 == s2 && (s1 == kExternalSelectorBase || s1 == kExternalSelectorBase + 1)) {
            c.external = true;
            c.source = s1 - kExternalSelectorBase;
            c.order = -1;
        } else if (s1 == 1 && s2 == 0) {
            // Index 1 (4 ns) has its own pair, 1/0. From index 2 on, the first selector is one
            // above the second, so 6/5 is index 5, 40 ns, and 2/1 is rejected.
            internal(1, 0);
        } else if (s2 >= 2 && s2 < kRateCount && s1 == s2 + 1) {
            internal(s2, 0);
        } else {
            invalid(s2);
        }
    } else {
        invalid(s2);
    }
    return c;
}

}  // namespace emulator
