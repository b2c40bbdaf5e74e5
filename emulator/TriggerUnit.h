// One trigger unit as the instrument evaluates it: edge, bus value, duration and relative
// value conditions read from the unit's registers, searched over a sample stream.
#pragma once

#include <cstdint>
#include <optional>

#include "RegisterFile.h"
#include "SampleStream.h"

namespace emulator {

// How a value is compared with the programmed minimum and maximum (the CompareMode values).
enum class Compare : int { EqualMax = 0, EqualMinOrMax = 1, OutsideRange = 2, InsideRange = 3 };
bool CompareMatches(int mode, std::uint64_t v, std::uint64_t min, std::uint64_t max);
// Smallest d in [lo, hi] that matches, if any.
std::optional<std::uint64_t> FirstMatch(int mode, std::uint64_t lo, std::uint64_t hi, std::uint64_t min,
                                        std::uint64_t max);

inline constexpr int kEdgeRising = 0;
inline constexpr int kEdgeFalling = 1;
inline constexpr int kEdgeEither = 2;
inline constexpr int kEdgeNone = 3;
inline constexpr int kRelativeNext = 0;
inline constexpr int kRelativeCurrent = 1;
inline constexpr int kRelativePrevious = 2;

// A unit is satisfied at sample n when every condition that is on holds there:
//  edge      signal edgeSignal changes between samples n - 1 and n in the programmed direction;
//  data      (sample n AND mask) compared with the deposited min/max by dataCompare;
//  duration  the number of consecutive samples up to n (counted from the start of the search)
//            on which the data condition holds (every sample when data is off), compared
//            with the programmed min/max in samples by durationCompare;
//  relative  (sample m AND relative mask) equals the deposited relative value, where m is
//            n + 1 (Next), n (Current, also for position 3) or n - 1 (Previous).
// A unit with no condition on is never satisfied.
struct TriggerUnit {
    bool edgeOn = false;
    int edgeSignal = 0;
    int edgeType = kEdgeNone;
    bool dataOn = false;
    std::uint64_t dataMask = 0, dataMin = 0, dataMax = 0;
    int dataCompare = 0;
    bool durationOn = false;
    std::uint64_t durationMin = 0, durationMax = 0;
    int durationCompare = 0;
    bool relativeOn = false;
    std::uint64_t relativeMask = 0, relativeValue = 0;
    int relativePosition = 0;

    static TriggerUnit FromRegisters(const RegisterFile& regs, int unit);
    bool AnyCondition() const { return edgeOn || dataOn || durationOn || relativeOn; }

    // Where a search stands, so that it can continue later.
    struct Scan {
        std::int64_t next = 0;       // first sample not yet examined
        std::uint64_t previous = 0;  // value of sample next - 1
        std::uint64_t held = 0;      // duration count up to sample next - 1
        bool begun = false;
    };
    // Examines samples from scan.next on (starting at `from` on the first call), at most
    // maxRuns runs of equal samples; returns the first satisfying sample.
    std::optional<std::int64_t> Search(const SampleStream& s, std::int64_t from, Scan& scan,
                                       std::int64_t maxRuns) const;

  private:
    bool DataHolds(std::uint64_t v) const;
    bool RelativeHolds(std::uint64_t v) const;
    bool EdgeHolds(std::uint64_t prev, std::uint64_t cur) const;
    bool HoldsAt(std::uint64_t prev, std::uint64_t cur, std::uint64_t next, bool data,
                 std::uint64_t held) const;
};

}  // namespace emulator
