// Trigger unit evaluation.
#include "TriggerUnit.h"

#include <algorithm>

namespace emulator {

// Bounds are inclusive for InsideRange and exclusive for OutsideRange. If min exceeds max,
// InsideRange matches nothing and OutsideRange matches every value.
bool CompareMatches(int mode, std::uint64_t v, std::uint64_t min, std::uint64_t max) {
    switch (static_cast<Compare>(mode)) {
        case Compare::EqualMax:
            return v == max;
        case Compare::EqualMinOrMax:
            return v == min || v == max;
        case Compare::OutsideRange:
            return v < min || v > max;
        case Compare::InsideRange:
            return v >= min && v <= max;
    }
    return false;  // modes 4-7 mean nothing to the instrument
}

// Solves CompareMatches over a whole interval without stepping through it, so the two must agree
// on every mode.
std::optional<std::uint64_t> FirstMatch(int mode, std::uint64_t lo, std::uint64_t hi, std::uint64_t min,
                                        std::uint64_t max) {
    if (lo > hi) return std::nullopt;
    auto within = [&](std::uint64_t d) -> std::optional<std::uint64_t> {
        if (d >= lo && d <= hi) return d;
        return std::nullopt;
    };
    switch (static_cast<Compare>(mode)) {
        case Compare::EqualMax:
            return within(max);
        case Compare::EqualMinOrMax: {
            auto a = within(min), b = within(max);
            // Min may be programmed above max, so the smaller hit has to be picked explicitly.
            if (a && b) return std::min(*a, *b);
            return a ? a : b;
        }
        case Compare::OutsideRange:
            if (lo < min || lo > max) return lo;
            // Here lo lies within [min, max], so the first value outside is max + 1, which would
            // wrap to 0 at the top of the range. With min 3, max 6 and the interval 4 to 10, the
            // answer is 7.
            if (max == UINT64_MAX) return std::nullopt;
            return within(max + 1);
        case Compare::InsideRange: {
            const std::uint64_t first = std::max(lo, min);
            if (first <= std::min(hi, max)) return first;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The data, duration and relative conditions have "off" bits, so a clear bit switches them on.
// Edge type 0 is rising, so a unit whose registers are all zero has all four conditions on.
TriggerUnit TriggerUnit::FromRegisters(const RegisterFile& regs, int unit) {
    const int r = unit * kUnitRegisterStride;
    TriggerUnit u;
    u.edgeSignal = static_cast<int>(regs.Field(r + kUnitRelative, kFieldShift, kSixBits));
    u.edgeType = static_cast<int>(regs.Field(r + kUnitMin, kEdgeTypeShift, kTwoBits));
    u.edgeOn = u.edgeType != kEdgeNone;
    u.dataOn = !regs.Bit(r + kUnitMax, kDataOffShift);
    u.dataMask = regs.Field(r + kUnitDataMask, 0, kSignalMask);
    u.dataMin = regs.Field(r + kUnitMin, 0, kSignalMask);
    u.dataMax = regs.Field(r + kUnitMax, 0, kSignalMask);
    u.dataCompare = static_cast<int>(regs.Field(r + kUnitCompare, kFieldShift, kThreeBits));
    u.durationOn = !regs.Bit(r + kUnitMax, kDurationOffShift);
    u.durationMax = regs.Field(r + kUnitDurationMax, 0, kSignalMask);
    u.durationMin = regs.Field(r + kUnitDurationMin, 0, kSignalMask);
    u.durationCompare = static_cast<int>(regs.Field(r + kUnitCompare, kDurationCompareShift, kThreeBits));
    u.relativeOn = !regs.Bit(r + kUnitMax, kRelativeOffShift);
    u.relativeMask = regs.Field(r + kUnitCompare, 0, kSignalMask);
    u.relativeValue = regs.Field(r + kUnitRelative, 0, kSignalMask);
    u.relativePosition = static_cast<int>(regs.Field(r + kUnitMax, kRelativePositionShift, kTwoBits));
    return u;
}

bool TriggerUnit::DataHolds(std::uint64_t v) const {
    if (!dataOn) return true;
    // Min and max are masked as well, so programmed bits outside the mask cannot spoil a match.
    return CompareMatches(dataCompare, v & dataMask, dataMin & dataMask, dataMax & dataMask);
}

bool TriggerUnit::RelativeHolds(std::uint64_t v) const {
    return (v & relativeMask) == (relativeValue & relativeMask);
}

bool TriggerUnit::EdgeHolds(std::uint64_t prev, std::uint64_t cur) const {
    const bool a = ((prev >> edgeSignal) & 1) != 0;
    const bool b = ((cur >> edgeSignal) & 1) != 0;
    switch (edgeType) {
        case kEdgeRising:
            return !a && b;
        case kEdgeFalling:
            return a && !b;
        case kEdgeEither:
            return a != b;
        default:
            return false;
    }
}

// The caller supplies the data result and a duration count that already includes the current
// sample, because both are known per run.
bool TriggerUnit::HoldsAt(std::uint64_t prev, std::uint64_t cur, std::uint64_t next, bool data,
                          std::uint64_t held) const {
    if (edgeOn && !EdgeHolds(prev, cur)) return false;
    if (!data) return false;
    if (durationOn && !CompareMatches(durationCompare, held, durationMin, durationMax)) return false;
    if (relativeOn) {
        const std::uint64_t v = relativePosition == kRelativeNext       ? next
                                : relativePosition == kRelativePrevious ? prev
                                                                        : cur;
        if (!RelativeHolds(v)) return false;
    }
    return true;
}

// Walks runs of equal samples instead of single ones. Only the first and last sample of a run can
// have a differing neighbour; those between differ in duration count alone, so three checks cover
// a run of any length. On a match the scan still points at the start of that run, so calling again
// with it finds the same sample.
std::optional<std::int64_t> TriggerUnit::Search(const SampleStream& s, std::int64_t from, Scan& scan,
                                                std::int64_t maxRuns) const {
    // With nothing on, HoldsAt would pass every sample, so this exit is what keeps an empty unit
    // unsatisfied.
    if (!AnyCondition()) return std::nullopt;
    if (!scan.begun) {
        // Seeding with the sample before the start lets an edge at the first sample count, while
        // the duration count begins at zero.
        scan = Scan{from, s.Value(from - 1), 0, true};
    }
    // Runs are capped so that a scenario that never changes still ends the search.
    constexpr std::int64_t kRunCap = std::int64_t{1} << 32;
    std::int64_t n = scan.next;
    std::uint64_t prev = scan.previous;
    std::uint64_t held = scan.held;
    std::uint64_t v = s.Value(n);
    for (std::int64_t run = 0; run < maxRuns && n < SampleStream::kMaxSample; ++run) {
        const std::int64_t len = s.RunLength(n, kRunCap);
        // This may equal v when the run was cut short by the cap; the held count then carries on
        // into the next run.
        const std::uint64_t after = s.Value(n + len);
        const bool data = DataHolds(v);
        // A run that fails the data condition restarts the count, whatever was held before.
        const std::uint64_t base = data ? held : 0;
        const std::uint64_t ulen = static_cast<std::uint64_t>(len);
        if (HoldsAt(prev, v, len > 1 ? v : after, data, base + 1)) return n;
        // The samples strictly inside exist only from length 3 on. They can never show an edge,
        // and next, current and previous all equal v there.
        if (len > 2 && !edgeOn && data && (!relativeOn || RelativeHolds(v))) {
            // Inside the run only the duration count changes.
            if (!durationOn) return n + 1;
            // Sample n + k has count base + k + 1, so the inside covers base + 2 to base + len -
            // 1. With base 0, length 10 and InsideRange 5 to 8, d is 5 and the result is n + 4,
            // the fifth sample.
            if (auto d = FirstMatch(durationCompare, base + 2, base + ulen - 1, durationMin, durationMax)) {
                return n + static_cast<std::int64_t>(*d - base - 1);
            }
        }
        // The last sample is checked apart because its next value already belongs to the following
        // run.
        if (len > 1 && HoldsAt(v, v, after, data, base + ulen)) return n + len - 1;
        held = data ? base + ulen : 0;
        prev = v;
        n += len;
        v = after;
        scan.next = n;
        scan.previous = prev;
        scan.held = held;
    }
    return std::nullopt;
}

}  // namespace emulator
