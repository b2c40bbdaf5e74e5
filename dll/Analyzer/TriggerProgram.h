// SPDX-License-Identifier: GPL-3.0-or-later
// Trigger programming: two TriggerSetting records placed into the register image.
#pragma once

#include <cstdint>

#include "ProbeLink.h"
#include "RegisterImage.h"

namespace probelink {

// Spreads a compact bus value over the set bits of a 34-bit mask (bit k of the value goes to
// the k-th set bit of the mask); result bits outside the mask are 0.
std::uint64_t Deposit(std::uint64_t value, std::uint64_t mask);

// Sample-period correction of durations for a rate index (1.0 outside 0..17).
float DurationFactor(int rateIndex);

// Which units a combination activates and whether both must be satisfied.
struct TriggerCombination {
    bool unitA = false;
    bool unitB = false;
    bool both = false;
};
// Values outside 0..3 activate no unit.
TriggerCombination DecodeCombination(int combination);

// Places the fields of the active units and the combination into the image; inactive units'
// records are not read.
void ApplyTrigger(RegisterImage& image, const TriggerCombination& combination, const TriggerSetting* a,
                  const TriggerSetting* b, int rateIndex);

}  // namespace probelink
