// SPDX-License-Identifier: GPL-3.0-or-later
// Trigger unit search: the run-skipping search against a sample-by-sample reference.
#include <gtest/gtest.h>

#include <random>

#include "BenchScenario.h"
#include "CounterScenario.h"
#include "EmulatorClock.h"
#include "SampleStream.h"
#include "TriggerUnit.h"

namespace {

using emulator::TriggerUnit;

// The unit's meaning, evaluated one sample at a time.
std::optional<std::int64_t> Reference(const TriggerUnit& u, const emulator::SampleStream& s,
                                      std::int64_t from, std::int64_t end) {
    // Without this return a unit with every condition off would match at the first sample, since
    // data is true whenever dataOn is off.
    if (!u.AnyCondition()) return std::nullopt;
    // Counts the samples in a row that meet the data condition. It starts at 0 at from, so a run
    // already under way there counts only from that sample on.
    std::uint64_t held = 0;
    for (std::int64_t n = from; n < end; ++n) {
        // Reads one sample either side of n, so the stream is asked for sample -1 when from is 0
        // and for sample end on the last pass.
        const std::uint64_t prev = s.Value(n - 1), cur = s.Value(n), next = s.Value(n + 1);
        const bool data =
            !u.dataOn || emulator::CompareMatches(u.dataCompare, cur & u.dataMask, u.dataMin & u.dataMask,
                                                  u.dataMax & u.dataMask);
        // With dataOn off, data is true at each sample, and held becomes the number of samples
        // since from.
        held = data ? held + 1 : 0;
        bool ok = data;
        if (u.edgeOn) {
            const bool a = (prev >> u.edgeSignal) & 1, b = (cur >> u.edgeSignal) & 1;
            // Type 0 is a rising edge, type 1 a falling edge, and other values match a change
            // either way.
            ok = ok && (u.edgeType == 0 ? (!a && b) : u.edgeType == 1 ? (a && !b) : a != b);
        }
        // The duration is tested against the run's length so far, not its final length, so a match
        // can come in the middle of a run.
        if (u.durationOn)
            ok = ok && emulator::CompareMatches(u.durationCompare, held, u.durationMin, u.durationMax);
        if (u.relativeOn) {
            // Position 0 looks at the next sample and 2 at the previous one; 1 and 3, which
            // RandomUnit also draws, both mean the current sample.
            const std::uint64_t v = u.relativePosition == 0 ? next : u.relativePosition == 2 ? prev : cur;
            ok = ok && (v & u.relativeMask) == (u.relativeValue & u.relativeMask);
        }
        if (ok) return n;
    }
    return std::nullopt;
}

// Sets between 1 and maxBits bits. The same position may be drawn twice, which leaves fewer bits
// set but never an empty mask.
std::uint64_t RandomMask(std::mt19937_64& rng, int maxBits) {
    std::uint64_t m = 0;
    const int bits = 1 + static_cast<int>(rng() % maxBits);
    for (int i = 0; i < bits; ++i) m |= std::uint64_t{1} << (rng() % emulator::kSignalCount);
    return m;
}

// Each field takes its draws in a fixed order, so adding, removing or moving one changes this unit
// and all later trials.
TriggerUnit RandomUnit(std::mt19937_64& rng) {
    TriggerUnit u;
    u.edgeType = static_cast<int>(rng() % 4);
    // Drawing kEdgeNone switches the edge condition off, so the type and the switch never
    // contradict each other.
    u.edgeOn = u.edgeType != emulator::kEdgeNone;
    u.edgeSignal = static_cast<int>(rng() % 36);
    u.dataOn = rng() % 2;
    u.dataMask = RandomMask(rng, 4);
    u.dataMin = rng() & u.dataMask;
    // Adding bits to dataMin keeps dataMax at or above it and inside the mask: a minimum of 2 with
    // an extra bit 8 gives 10.
    u.dataMax = u.dataMin | (rng() & u.dataMask);
    // Draws 0 to 4 although only 0 to 3 are real modes; mode 4 matches nothing, and both searches
    // must agree on that too.
    u.dataCompare = static_cast<int>(rng() % 5);
    u.durationOn = rng() % 3 == 0;
    u.durationMin = rng() % 40;
    u.durationMax = u.durationMin + rng() % 40;
    u.durationCompare = static_cast<int>(rng() % 4);
    u.relativeOn = rng() % 3 == 0;
    u.relativeMask = RandomMask(rng, 2);
    u.relativeValue = rng() & u.relativeMask;
    u.relativePosition = static_cast<int>(rng() % 4);
    return u;
}

TEST(TriggerUnitTest, RunSearchMatchesTheSampleBySampleReference) {
    emulator::BenchScenario bench;
    emulator::CounterScenario counter;
    const emulator::InputThresholds thr{};
    // The fixed seed repeats the same trials on each run, so a reported trial number can be
    // reproduced.
    std::mt19937_64 rng(20261218);
    constexpr std::int64_t kSpan = 4000;
    for (int trial = 0; trial < 300; ++trial) {
        const bool useBench = trial % 2 == 0;
        // Bench periods are powers of two from 2 to 4096; the counter scenario stays at 20 and
        // uses no draw.
        const std::int64_t period = useBench ? std::int64_t{2} << (rng() % 12) : 20;
        const std::int64_t t0 = emulator::kClockOrigin + static_cast<std::int64_t>(rng() % 1'000'000) * 2;
        // The two scenarios are different types, so one is cast to the base class to give the
        // conditional expression a common type.
        const emulator::SampleStream s(useBench ? static_cast<const emulator::Scenario&>(bench) : counter, t0,
                                       period, period, thr);
        const TriggerUnit u = RandomUnit(rng);
        const std::int64_t from = static_cast<std::int64_t>(rng() % 100);
        TriggerUnit::Scan scan;
        auto fast = u.Search(s, from, scan, kSpan);
        // Search may report a hit past the window that Reference covers. With from at 50 the
        // window ends at sample 4049, so a hit at 4050 or later counts as none.
        if (fast && *fast >= from + kSpan) fast.reset();
        EXPECT_EQ(fast, Reference(u, s, from, from + kSpan)) << "trial " << trial;
    }
}

TEST(TriggerUnitTest, CompareModesOverMinAndMax) {
    // With the bounds 3 and 7, mode 0 matches only the maximum, mode 1 either bound, mode 2 values
    // outside the range and mode 3 values inside it, bounds included. Modes 4 and 7 match nothing.
    const struct {
        int mode;
        std::uint64_t v;
        bool expected;
    } cases[] = {{0, 7, true}, {0, 3, false}, {1, 3, true},  {1, 7, true},  {1, 5, false},
                 {2, 2, true}, {2, 8, true},  {2, 3, false}, {2, 7, false}, {3, 3, true},
                 {3, 7, true}, {3, 8, false}, {4, 7, false}, {7, 3, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(emulator::CompareMatches(c.mode, c.v, 3, 7), c.expected) << c.mode << " " << c.v;
    }
}

TEST(TriggerUnitTest, FirstDurationMatchInsideARun) {
    // The arguments are the mode, the first and last length of the run, then the minimum and
    // maximum. Mode 0 wants the maximum, so counting up from 1 first matches at 9.
    EXPECT_EQ(emulator::FirstMatch(0, 1, 100, 5, 9), 9u);
    EXPECT_EQ(emulator::FirstMatch(1, 6, 100, 5, 9), 9u);
    EXPECT_EQ(emulator::FirstMatch(1, 1, 100, 5, 9), 5u);
    // Starting at 5, the lengths 5 to 9 are inside the range, so 10 is the first outside it; a
    // start at 1 is outside at once.
    EXPECT_EQ(emulator::FirstMatch(2, 5, 100, 5, 9), 10u);
    EXPECT_EQ(emulator::FirstMatch(2, 1, 100, 5, 9), 1u);
    EXPECT_EQ(emulator::FirstMatch(3, 1, 100, 5, 9), 5u);
    // The run is already longer than the maximum and lengths only grow, so no match can follow.
    EXPECT_EQ(emulator::FirstMatch(3, 10, 100, 5, 9), std::nullopt);
    EXPECT_EQ(emulator::FirstMatch(0, 10, 100, 5, 9), std::nullopt);
}

TEST(TriggerUnitTest, AUnitWithNoConditionNeverTriggers) {
    emulator::CounterScenario counter;
    const emulator::SampleStream s(counter, emulator::kClockOrigin, 10, 10, {});
    TriggerUnit u;
    TriggerUnit::Scan scan;
    // The default unit has no condition on, the case that Reference answers with its early return.
    EXPECT_EQ(u.Search(s, 0, scan, 1000), std::nullopt);
}

}  // namespace
