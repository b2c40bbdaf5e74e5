// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a trigger condition in a capture: every place the instrument's own search (the
// emulator's trigger unit) fires at, from any arming point, is found, and no other; the run
// by run search agrees with a sample by sample reading of the conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/CaptureBuffer.h"
#include "trigger/TriggerFind.h"

namespace {

using trigger::Hit;
using trigger::SampleRun;
using trigger::UnitCondition;

// The runs as the instrument's search reads a signal: before the first sample the first
// value, after the last the last.
class Runs final : public trigger::RunSource {
  public:
    explicit Runs(const std::vector<SampleRun>& runs) : runs_(runs) {}
    std::uint64_t Value(std::int64_t n) const override { return runs_[Index(n)].value; }
    std::int64_t RunLength(std::int64_t n, std::int64_t cap) const override {
        const SampleRun& r = runs_[Index(n)];
        if (n < r.first || n >= End()) return cap;
        return std::min(cap, r.first + r.length - n);
    }
    std::int64_t End() const { return runs_.back().first + runs_.back().length; }

  private:
    std::size_t Index(std::int64_t n) const {
        if (n < 0) return 0;
        for (std::size_t i = 0; i < runs_.size(); ++i)
            if (n < runs_[i].first + runs_[i].length) return i;
        return runs_.size() - 1;
    }
    const std::vector<SampleRun>& runs_;
};

std::set<std::int64_t> Samples(const std::vector<Hit>& hits) {
    std::set<std::int64_t> s;
    for (const Hit& h : hits)
        for (std::int64_t n = h.first; n < h.End(); ++n) s.insert(n);
    return s;
}

// Random runs over four signals (bits 0, 1, 2 and 33), lengths 1-6.
std::vector<SampleRun> RandomRuns(std::mt19937_64& random, int count) {
    std::vector<SampleRun> runs;
    std::int64_t first = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t bits = random() & 0xF;
        const std::uint64_t value = (bits & 7) | ((bits >> 3) << 33);
        const std::int64_t length = 1 + static_cast<std::int64_t>(random() % 6);
        runs.push_back({first, length, value});
        first += length;
    }
    return runs;
}

UnitCondition RandomUnit(std::mt19937_64& random, bool withDuration) {
    UnitCondition u;
    const std::uint64_t masks[] = {0x1, 0x3, 0x7, (std::uint64_t{1} << 33) | 0x1};
    u.edgeOn = random() % 3 == 0;
    u.edgeType = u.edgeOn ? static_cast<int>(random() % 3) : trigger::kEdgeNone;
    u.edgeSignal = static_cast<int>(random() % 3);
    u.dataOn = random() % 3 != 0;
    u.dataMask = masks[random() % 4];
    u.dataMin = random() & u.dataMask;
    u.dataMax = random() & u.dataMask;
    u.dataCompare = static_cast<int>(random() % 4);
    u.durationOn = withDuration && random() % 2 == 0;
    u.durationMin = random() % 5;
    u.durationMax = u.durationMin + random() % 5;
    u.durationCompare = static_cast<int>(random() % 4);
    u.relativeOn = random() % 3 == 0;
    u.relativeMask = masks[random() % 4];
    u.relativeValue = random() & u.relativeMask;
    u.relativePosition = static_cast<int>(random() % 3);
    if (!u.AnyCondition()) u.dataOn = true;
    return u;
}

// The conditions read sample by sample, the duration counted from the first sample.
std::set<std::int64_t> SampleBySample(const UnitCondition& u, const std::vector<SampleRun>& runs) {
    std::vector<std::uint64_t> v;
    for (const SampleRun& r : runs) v.insert(v.end(), static_cast<std::size_t>(r.length), r.value);
    std::set<std::int64_t> hits;
    std::uint64_t held = 0;
    const auto n = static_cast<std::int64_t>(v.size());
    const bool looksAhead = u.relativeOn && u.relativePosition == trigger::kRelativeNext;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::uint64_t prev = v[static_cast<std::size_t>(std::max<std::int64_t>(i - 1, 0))];
        const std::uint64_t cur = v[static_cast<std::size_t>(i)];
        const std::uint64_t next = v[static_cast<std::size_t>(std::min(i + 1, n - 1))];
        const bool data = u.DataHolds(cur);
        held = data ? held + 1 : 0;
        if (looksAhead && i == n - 1) continue;
        if (u.HoldsAt(prev, cur, next, data, held)) hits.insert(i);
    }
    return hits;
}

// Where the instrument fires when armed at each sample: each active unit latches its first
// match from there (CaptureEngine's rule: either fires at the earlier, both at the later).
std::set<std::int64_t> FiredFromEveryArmingPoint(const std::vector<SampleRun>& runs, int combination,
                                                 const UnitCondition& a, const UnitCondition& b) {
    const Runs source(runs);
    const std::int64_t end = source.End();
    std::set<std::int64_t> fired;
    const bool useA = combination != 1, useB = combination != 0;
    for (std::int64_t s = 0; s < end; ++s) {
        std::optional<std::int64_t> found[2];
        for (int k = 0; k < 2; ++k) {
            if (!(k == 0 ? useA : useB)) continue;
            trigger::Scan scan;
            found[k] = trigger::Search(k == 0 ? a : b, source, s, scan, 1 << 20, end);
            if (found[k] && *found[k] >= end) found[k].reset();
        }
        std::optional<std::int64_t> at;
        if (combination == 3) {
            if (found[0] && found[1]) at = std::max(*found[0], *found[1]);
        } else {
            for (const auto& f : found)
                if (f && (!at || *f < *at)) at = f;
        }
        if (at) fired.insert(*at);
    }
    return fired;
}

bool LooksAhead(const UnitCondition& u) {
    return u.relativeOn && u.relativePosition == trigger::kRelativeNext;
}

TEST(TriggerFind, RunByRunAgreesWithSampleBySample) {
    std::mt19937_64 random(20270103);
    for (int round = 0; round < 400; ++round) {
        const auto runs = RandomRuns(random, 30);
        const UnitCondition u = RandomUnit(random, true);
        EXPECT_EQ(Samples(trigger::FindHits(u, runs)), SampleBySample(u, runs)) << "round " << round;
    }
}

// Without a duration the places do not depend on where the search was armed: the find
// lists exactly the samples the instrument fires at from some arming point, for every
// combination of the two units.
TEST(TriggerFind, EveryPlaceTheInstrumentFiresAtAndNoOther) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 300; ++round) {
        const auto runs = RandomRuns(random, 20);
        const UnitCondition a = RandomUnit(random, false);
        const UnitCondition b = RandomUnit(random, false);
        const int combination = round % 4;
        std::set<std::int64_t> fired = FiredFromEveryArmingPoint(runs, combination, a, b);
        // The capture has no sample after its last: a condition on it is not decided there.
        const std::int64_t last = runs.back().first + runs.back().length - 1;
        if ((combination != 1 && LooksAhead(a)) || (combination != 0 && LooksAhead(b))) fired.erase(last);
        std::set<std::int64_t> found = Samples(trigger::FindInRuns(runs, combination, a, b));
        found.erase(last);
        fired.erase(last);
        EXPECT_EQ(found, fired) << "round " << round << ", combination " << combination;
    }
}

// With a duration the count runs from the start of the search: armed at the capture's first
// sample the instrument fires at the first place found.
TEST(TriggerFind, WithADurationTheFirstPlaceIsWhereTheSearchFromTheStartFires) {
    std::mt19937_64 random(11);
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        const auto runs = RandomRuns(random, 25);
        UnitCondition u = RandomUnit(random, true);
        u.durationOn = true;
        const Runs source(runs);
        trigger::Scan scan;
        const auto fired = trigger::Search(u, source, 0, scan, 1 << 20, source.End());
        const auto hits = trigger::FindHits(u, runs);
        if (!fired || *fired >= source.End() - 1) continue;  // nothing, or decided past the end
        ASSERT_FALSE(hits.empty()) << "round " << round;
        EXPECT_EQ(hits.front().first, *fired) << "round " << round;
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

// The capture's own forms: plain words merge into runs, compressed pairs stand as runs.
TEST(TriggerFind, CapturesAreReadAsRuns) {
    CaptureBuffer plain;
    for (int i = 0; i < kCaptureWords; ++i) plain.words[static_cast<std::size_t>(i)] = (i / 100) & 1;
    plain.RecountSamples();
    const auto runs = trigger::RunsOf(plain);
    ASSERT_EQ(runs.size(), 21u);
    EXPECT_EQ(runs[1].first, 100);
    EXPECT_EQ(runs[1].length, 100);

    CaptureBuffer packed;
    packed.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) {
        packed.words[static_cast<std::size_t>(2 * p)] = p & 1;
        packed.words[static_cast<std::size_t>(2 * p + 1)] = 999'999;  // a million samples a pair
    }
    packed.RecountSamples();
    struct Setting {
        int edgeEnable = 1, edgeSignal = 0, edgeType = trigger::kEdgeRising;
        int dataEnable = 0;
        std::uint64_t dataMask = 0, dataMin = 0, dataMax = 0;
        int dataCompare = 0, durationEnable = 0;
        std::int64_t durationMin = 0, durationMax = 0;
        int durationCompare = 0, relativeEnable = 0;
        std::uint64_t relativeMask = 0, relativeValue = 0;
        int relativePosition = 0;
    } rising;
    const auto hits = trigger::FindInCapture(packed, 0, rising, rising);
    ASSERT_EQ(hits.size(), 512u);
    EXPECT_EQ(hits[0], (Hit{1'000'000, 1}));
    EXPECT_EQ(hits.back(), (Hit{1023 * std::int64_t{1'000'000}, 1}));
}

TEST(TriggerFind, BusValuesAreCompactOnTheMask) {
    EXPECT_EQ(trigger::Deposit(0b101, 0b1011'0000), 0b1001'0000u);
    EXPECT_EQ(trigger::Deposit(0xFF, 0), 0u);
}

}  // namespace
