// SPDX-License-Identifier: GPL-3.0-or-later
// How one trigger unit matches samples: edge, bus value, duration and relative value
// conditions. The one definition the instrument's emulator searches a live signal with and
// the program finds a condition with in a capture already taken. Standard library only and
// header-only, so the emulator shares it without linking the program's core.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace trigger {

// How a value is compared with the programmed minimum and maximum (the CompareMode values).
enum class Compare : int { EqualMax = 0, EqualMinOrMax = 1, OutsideRange = 2, InsideRange = 3 };

inline constexpr int kEdgeRising = 0;
inline constexpr int kEdgeFalling = 1;
inline constexpr int kEdgeEither = 2;
inline constexpr int kEdgeNone = 3;
inline constexpr int kRelativeNext = 0;
inline constexpr int kRelativeCurrent = 1;
inline constexpr int kRelativePrevious = 2;

inline bool CompareMatches(int mode, std::uint64_t v, std::uint64_t min, std::uint64_t max) {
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

// At most two stretches [first, last] of values, in order.
struct Stretches {
    int count = 0;
    std::pair<std::uint64_t, std::uint64_t> at[2]{};
    const std::pair<std::uint64_t, std::uint64_t>* begin() const { return at; }
    const std::pair<std::uint64_t, std::uint64_t>* end() const { return at + count; }
    bool empty() const { return count == 0; }
};

// The stretches of d in [lo, hi] that match, in order.
inline Stretches MatchingStretches(int mode, std::uint64_t lo, std::uint64_t hi, std::uint64_t min,
                                   std::uint64_t max) {
    Stretches out;
    auto add = [&](std::uint64_t a, std::uint64_t b) {
        a = std::max(a, lo);
        b = std::min(b, hi);
        if (a <= b && lo <= hi) out.at[out.count++] = {a, b};
    };
    switch (static_cast<Compare>(mode)) {
        case Compare::EqualMax:
            add(max, max);
            break;
        case Compare::EqualMinOrMax:
            if (min < max) {
                add(min, min);
                add(max, max);
            } else {
                add(max, max);
                if (min != max) add(min, min);
            }
            break;
        case Compare::OutsideRange:
            if (min > 0) add(0, min - 1);
            if (max < UINT64_MAX) add(max + 1, UINT64_MAX);
            break;
        case Compare::InsideRange:
            add(min, max);
            break;
    }
    return out;
}

// Smallest d in [lo, hi] that matches, if any.
inline std::optional<std::uint64_t> FirstMatch(int mode, std::uint64_t lo, std::uint64_t hi,
                                               std::uint64_t min, std::uint64_t max) {
    const auto stretches = MatchingStretches(mode, lo, hi, min, max);
    if (stretches.empty()) return std::nullopt;
    return stretches.at[0].first;
}

// A unit is satisfied at sample n when every condition that is on holds there:
//  edge      signal edgeSignal changes between samples n - 1 and n in the programmed direction;
//  data      (sample n AND mask) compared with the deposited min/max by dataCompare;
//  duration  the number of consecutive samples up to n (counted from the start of the search)
//            on which the data condition holds (every sample when data is off), compared
//            with the programmed min/max in samples by durationCompare;
//  relative  (sample m AND relative mask) equals the deposited relative value, where m is
//            n + 1 (Next), n (Current, also for position 3) or n - 1 (Previous).
// A unit with no condition on is never satisfied. Values are in instrument form: bit k of a
// value belongs to signal k (deposited through the mask).
struct UnitCondition {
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

    bool AnyCondition() const { return edgeOn || dataOn || durationOn || relativeOn; }

    bool DataHolds(std::uint64_t v) const {
        if (!dataOn) return true;
        return CompareMatches(dataCompare, v & dataMask, dataMin & dataMask, dataMax & dataMask);
    }
    bool RelativeHolds(std::uint64_t v) const { return (v & relativeMask) == (relativeValue & relativeMask); }
    bool EdgeHolds(std::uint64_t prev, std::uint64_t cur) const {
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
    // The whole condition at a sample whose neighbours are prev and next, the data condition
    // there `data`, the duration count up to it `held`.
    bool HoldsAt(std::uint64_t prev, std::uint64_t cur, std::uint64_t next, bool data,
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
};

// A signal the instrument samples, read run by run.
class RunSource {
  public:
    virtual ~RunSource() = default;
    virtual std::uint64_t Value(std::int64_t n) const = 0;
    // How many samples from n on certainly equal Value(n): at least 1, at most cap.
    virtual std::int64_t RunLength(std::int64_t n, std::int64_t cap) const = 0;
};

// Where a search stands, so that it can continue later.
struct Scan {
    std::int64_t next = 0;       // first sample not yet examined
    std::uint64_t previous = 0;  // value of sample next - 1
    std::uint64_t held = 0;      // duration count up to sample next - 1
    bool begun = false;
};

// The instrument's search: examines samples from scan.next on (starting at `from` on the
// first call), at most maxRuns runs of equal samples, below `limit`; returns the first
// satisfying sample.
inline std::optional<std::int64_t> Search(const UnitCondition& u, const RunSource& s, std::int64_t from,
                                          Scan& scan, std::int64_t maxRuns, std::int64_t limit) {
    if (!u.AnyCondition()) return std::nullopt;
    if (!scan.begun) scan = Scan{from, s.Value(from - 1), 0, true};
    // Runs are capped so that a signal that never changes still ends the search.
    constexpr std::int64_t kRunCap = std::int64_t{1} << 32;
    std::int64_t n = scan.next;
    std::uint64_t prev = scan.previous;
    std::uint64_t held = scan.held;
    std::uint64_t v = s.Value(n);
    for (std::int64_t run = 0; run < maxRuns && n < limit; ++run) {
        const std::int64_t len = s.RunLength(n, kRunCap);
        const std::uint64_t after = s.Value(n + len);
        const bool data = u.DataHolds(v);
        const std::uint64_t base = data ? held : 0;
        const auto ulen = static_cast<std::uint64_t>(len);
        if (u.HoldsAt(prev, v, len > 1 ? v : after, data, base + 1)) return n;
        if (len > 2 && !u.edgeOn && data && (!u.relativeOn || u.RelativeHolds(v))) {
            // Inside the run only the duration count changes.
            if (!u.durationOn) return n + 1;
            if (auto d =
                    FirstMatch(u.durationCompare, base + 2, base + ulen - 1, u.durationMin, u.durationMax))
                return n + static_cast<std::int64_t>(*d - base - 1);
        }
        if (len > 1 && u.HoldsAt(v, v, after, data, base + ulen)) return n + len - 1;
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

// One run of equal samples of a capture.
struct SampleRun {
    std::int64_t first = 0;
    std::int64_t length = 1;
    std::uint64_t value = 0;
};

// A stretch of consecutive samples first … first + count − 1 at each of which the
// condition holds: the instrument, armed before it, fires at its first sample.
struct Hit {
    std::int64_t first = 0;
    std::int64_t count = 1;
    std::int64_t End() const { return first + count; }
    friend bool operator==(const Hit&, const Hit&) = default;
};

namespace detail {

inline void AddHit(std::vector<Hit>& hits, std::int64_t first, std::int64_t count) {
    if (count <= 0) return;
    if (!hits.empty() && hits.back().End() == first)
        hits.back().count += count;
    else
        hits.push_back({first, count});
}

}  // namespace detail

// Every sample of the runs (in order, without gaps) at which the unit holds, with the
// duration counted from the first run as the instrument counts it from the start of its
// search. The sample before the first reads as the first (no edge there); the last sample
// is left out when the condition looks at the sample after it, which the capture lacks.
inline std::vector<Hit> FindHits(const UnitCondition& u, const std::vector<SampleRun>& runs) {
    std::vector<Hit> hits;
    if (!u.AnyCondition() || runs.empty()) return hits;
    const bool looksAhead = u.relativeOn && u.relativePosition == kRelativeNext;
    std::uint64_t prev = runs.front().value;
    std::uint64_t held = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const SampleRun& run = runs[r];
        const bool lastRun = r + 1 == runs.size();
        const std::uint64_t v = run.value;
        const std::uint64_t after = lastRun ? v : runs[r + 1].value;
        const std::int64_t n = run.first;
        const std::int64_t len = run.length;
        const bool data = u.DataHolds(v);
        const std::uint64_t base = data ? held : 0;
        const auto ulen = static_cast<std::uint64_t>(len);
        const bool knownAfterLast = !(lastRun && looksAhead);
        // The run's first sample.
        if ((len > 1 || knownAfterLast) && u.HoldsAt(prev, v, len > 1 ? v : after, data, base + 1))
            detail::AddHit(hits, n, 1);
        // Inside the run only the duration count changes.
        if (len > 2 && !u.edgeOn && data && (!u.relativeOn || u.RelativeHolds(v))) {
            if (!u.durationOn) {
                detail::AddHit(hits, n + 1, len - 2);
            } else {
                for (const auto& [a, b] : MatchingStretches(u.durationCompare, base + 2, base + ulen - 1,
                                                            u.durationMin, u.durationMax))
                    detail::AddHit(hits, n + static_cast<std::int64_t>(a - base - 1),
                                   static_cast<std::int64_t>(b - a + 1));
            }
        }
        // The run's last sample.
        if (len > 1 && knownAfterLast && u.HoldsAt(v, v, after, data, base + ulen))
            detail::AddHit(hits, n + len - 1, 1);
        held = data ? base + ulen : 0;
        prev = v;
    }
    return hits;
}

// How the two units combine (the instrument's combination codes 0-3).
enum class Combination : int { OnlyA = 0, OnlyB = 1, Either = 2, Both = 3 };

// The samples of either list, merged in one pass (both are in order).
inline std::vector<Hit> Union(const std::vector<Hit>& a, const std::vector<Hit>& b) {
    std::vector<Hit> out;
    out.reserve(a.size() + b.size());
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const Hit& h = j >= b.size() || (i < a.size() && a[i].first <= b[j].first) ? a[i++] : b[j++];
        if (!out.empty() && h.first <= out.back().End())
            out.back().count = std::max(out.back().End(), h.End()) - out.back().first;
        else
            out.push_back(h);
    }
    return out;
}

namespace detail {

// Samples of `of` at which the other unit has held since `of` last held: the first sample
// of each stretch of `of` when `other` holds in (end of the previous stretch, first], and
// the rest of each stretch where `other` holds at the sample itself.
inline std::vector<Hit> LatchedBy(const std::vector<Hit>& of, const std::vector<Hit>& other) {
    std::vector<Hit> out;
    std::size_t k = 0;
    std::int64_t previousEnd = INT64_MIN;  // no earlier stretch: any earlier hit of `other` counts
    for (const Hit& h : of) {
        while (k < other.size() && other[k].End() <= previousEnd) ++k;
        // Does `other` hold somewhere in [previousEnd, h.first]?
        std::size_t j = k;
        bool before = false;
        while (j < other.size() && other[j].first <= h.first) {
            if (other[j].End() > previousEnd) before = true;
            if (other[j].End() > h.first) break;
            ++j;
        }
        if (before) AddHit(out, h.first, 1);
        // The rest: both hold at the same sample.
        for (std::size_t i = k; i < other.size() && other[i].first < h.End(); ++i) {
            const std::int64_t a = std::max(other[i].first, h.first + 1);
            const std::int64_t b = std::min(other[i].End(), h.End());
            if (a < b) AddHit(out, a, b - a);
        }
        previousEnd = h.End();
    }
    return out;
}

}  // namespace detail

// The samples at which an instrument with these units fires for some arming point: for
// Either, where one unit holds; for Both, where one unit holds and the other has held since
// that unit last held before (each unit latches its first match, the trigger is the later).
inline std::vector<Hit> CombineHits(Combination how, const std::vector<Hit>& a, const std::vector<Hit>& b) {
    switch (how) {
        case Combination::OnlyA:
            return a;
        case Combination::OnlyB:
            return b;
        case Combination::Either:
            return Union(a, b);
        case Combination::Both:
            return Union(detail::LatchedBy(a, b), detail::LatchedBy(b, a));
    }
    return {};
}

}  // namespace trigger
