// SPDX-License-Identifier: GPL-3.0-or-later
// Trigger unit fields, Deposit and the duration factors.
#include "TriggerProgram.h"

#include "ProtocolConstants.h"

namespace probelink {

namespace {

// Turns trigger settings into register fields; it changes the image and sends nothing itself. A
// combination is decoded into flags, then ApplyTrigger stores the enables and runs ApplyUnit for
// each active unit, which spreads bus values over their masks and scales durations by a factor
// picked from the rate index. Registers of an inactive unit, and the values of a comparison that
// is switched off, keep what the image held before.
constexpr int kRateCount = PROBELINK_RATE_COUNT;
// Duration factors by rate index: 0..5, 6..9, 10..15, 16..17.
constexpr float kFactorFast = 1.0f;
constexpr float kFactorMid = 1.042f;
constexpr float kFactorSlow = 0.977f;
constexpr float kFactorSlowest = 1.017f;
constexpr int kFirstMidRate = 6;
constexpr int kFirstSlowRate = 10;
constexpr int kFirstSlowestRate = 16;

// floor(samples * factor) in extended precision, toward zero; a product no 64-bit integer
// holds becomes 0 instead of undefined behaviour. The 34-bit field takes the low bits.
std::uint64_t ScaledDuration(std::int64_t samples, float factor) {
    // Single precision would change results: 0.977f lies just below 0.977, so 1000 samples give
    // 976.999998 and truncate to 976, where a float product would round to 977.
    const long double product = static_cast<long double>(samples) * static_cast<long double>(factor);
    constexpr long double kLimit = 9.0e18L;
    if (!(product > -kLimit && product < kLimit)) return 0;
    // Going through a signed integer keeps negative products defined: -1 becomes all ones, of
    // which the field keeps 34.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(product));
}

void ApplyUnit(RegisterImage& image, int unit, const TriggerSetting& t, float factor) {
    const int r = kUnitRegisterStride * unit;
    // The unsigned cast keeps the remainder in 0..63 for negative input too; -1 gives 63.
    image.SetField(r + kUnitRelative, kEdgeSignal,
                   static_cast<std::uint32_t>(t.edgeSignal) % kEdgeSignalModulus);
    image.SetField(r + kUnitDataMin, kEdgeType,
                   t.edgeEnable ? static_cast<std::uint32_t>(t.edgeType) % kEdgeTypeModulus : kEdgeTypeNone);
    if (t.dataEnable) {
        image.SetField(r + kUnitDataMax, kValueField, Deposit(t.dataMax, t.dataMask));
        image.SetField(r + kUnitDataMin, kValueField, Deposit(t.dataMin, t.dataMask));
        image.SetField(r + kUnitDataMask, kValueField, t.dataMask);
        // This register also holds the relative mask and the duration comparison, so each block
        // must write its own field and not the whole register.
        image.SetField(r + kUnitRelMask, kDataCompare, t.dataCompare % kCompareModulus);
    }
    if (t.durationEnable) {
        image.SetField(r + kUnitDurationMax, kValueField, ScaledDuration(t.durationMax, factor));
        image.SetField(r + kUnitDurationMin, kValueField, ScaledDuration(t.durationMin, factor));
        image.SetField(r + kUnitRelMask, kDurationCompare, t.durationCompare % kCompareModulus);
    }
    if (t.relativeEnable) {
        image.SetField(r + kUnitRelative, kValueField, Deposit(t.relativeValue, t.relativeMask));
        image.SetField(r + kUnitRelMask, kValueField, t.relativeMask);
        image.SetField(r + kUnitDataMax, kRelativePosition, t.relativePosition % kRelativePositionModulus);
    }
    // The off bits are written on each call, so a comparison skipped above is disabled and does
    // not run on older values still in the image.
    image.SetField(r + kUnitDataMax, kDataOff, t.dataEnable ? 0 : 1);
    image.SetField(r + kUnitDataMax, kDurationOff, t.durationEnable ? 0 : 1);
    image.SetField(r + kUnitDataMax, kRelativeOff, t.relativeEnable ? 0 : 1);
}

}  // namespace

std::uint64_t Deposit(std::uint64_t value, std::uint64_t mask) {
    std::uint64_t result = 0;
    int k = 0;
    for (int i = 0; i < kSignalCount; ++i) {
        // The k-th set mask bit takes value bit k: value 5 with mask 26 (bits 1, 3 and 4) gives
        // 18. Value bits beyond the number of set bits are lost.
        if ((mask >> i) & 1) {
            result |= ((value >> k) & 1) << i;
            ++k;
        }
    }
    return result;
}

float DurationFactor(int rateIndex) {
    if (rateIndex < 0 || rateIndex >= kRateCount) return kFactorFast;
    if (rateIndex < kFirstMidRate) return kFactorFast;
    if (rateIndex < kFirstSlowRate) return kFactorMid;
    if (rateIndex < kFirstSlowestRate) return kFactorSlow;
    return kFactorSlowest;
}

TriggerCombination DecodeCombination(int combination) {
    switch (combination & kArgumentByteMask) {
        case kCombinationOnlyA:
            return {true, false, false};
        case kCombinationOnlyB:
            return {false, true, false};
        case kCombinationEither:
            return {true, true, false};
        case kCombinationBoth:
            return {true, true, true};
        default:
            return {};
    }
}

void ApplyTrigger(RegisterImage& image, const TriggerCombination& combination, const TriggerSetting* a,
                  const TriggerSetting* b, int rateIndex) {
    // Clearing the whole 8-bit field also resets bits 34..39, which the two one-bit writes below
    // leave alone.
    image.SetField(kRegInstrument, kUnitEnables, 0);
    image.SetField(kRegInstrument, kUnitAEnable, combination.unitA ? 1 : 0);
    image.SetField(kRegInstrument, kUnitBEnable, combination.unitB ? 1 : 0);
    image.SetField(kRegControl, kCombine, combination.both ? 1 : 0);
    const float factor = DurationFactor(rateIndex);
    // The record of an active unit is dereferenced here and must not be null; the other pointer
    // may be.
    if (combination.unitA) ApplyUnit(image, 0, *a, factor);
    if (combination.unitB) ApplyUnit(image, 1, *b, factor);
}

}  // namespace probelink
