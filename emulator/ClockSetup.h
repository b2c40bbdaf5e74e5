// SPDX-License-Identifier: GPL-3.0-or-later
// What the programmed rate selectors and clock mode mean: sample rate, external clock,
// compression, and the byte interleave order of the memory dump.
#pragma once

#include <cstdint>
#include <string>

#include "RegisterFile.h"

namespace emulator {

inline constexpr int kRateCount = 18;

// Sample period of each rate index in nanoseconds, fastest first.
std::int64_t RatePeriodNs(int rateIndex);

struct ClockSetup {
    bool valid = true;      // false: the selectors name no rate (problem says why)
    bool external = false;  // sample on the rising edges of ACLK (source 0) or BCLK (source 1)
    int source = 0;
    int rateIndex = 0;          // internal clock only
    std::int64_t periodNs = 0;  // internal clock only
    bool compressed = false;
    // 1: even bytes of a memory block carry the lower-indexed word; 0: the odd bytes do;
    // -1: the selectors do not decide it (external clock keeps the previous order).
    int order = 0;
    std::string problem;

    static ClockSetup FromRegisters(const RegisterFile& regs);
};

}  // namespace emulator
