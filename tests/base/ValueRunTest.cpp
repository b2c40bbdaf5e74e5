// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of constant value and the bus value of an entry.
#include <gtest/gtest.h>

#include <random>

#include "base/CaptureBuffer.h"
#include "base/ValueRun.h"

using display::BuildValueRuns;
using display::BusValueAt;
using display::ValueRunBuffer;

namespace {

// Bits 0, 2 and 4 leave 1 and 3 free, so a case can raise a signal between the members and show
// that it is skipped.
constexpr uint64_t kAclk = 1u << 0;
constexpr uint64_t kA0 = 1u << 2;
constexpr uint64_t kA1 = 1u << 4;

// The width of the expected value follows from how many members the mask has, not from where they
// lie: three members give at most 7.
struct BusValueCase {
    uint64_t word;
    uint64_t mask;
    int order;
    uint64_t expected;
};

class BusValueAtTest : public ::testing::TestWithParam<BusValueCase> {};

TEST_P(BusValueAtTest, PacksMembersInWalkOrder) {
    const auto& c = GetParam();
    CaptureBuffer capture;
    // Only entry 7 is filled, so reading another entry would give 0 and fail the cases.
    capture.words[7] = c.word;
    EXPECT_EQ(BusValueAt(capture, 7, c.mask, c.order), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusValueAtTest,
    ::testing::Values(
        // ACLK = 1, A0 = 0, A1 = 0: the lowest index is the MSB with order 1, the LSB with order 0.
        BusValueCase{kAclk, kAclk | kA0 | kA1, 1, 4}, BusValueCase{kAclk, kAclk | kA0 | kA1, 0, 1},
        // Members are packed without gaps; non-members are ignored.
        BusValueCase{kA1 | (1u << 3), kAclk | kA1, 0, 2},
        // All 34 signals high.
        BusValueCase{(uint64_t{1} << 34) - 1, (uint64_t{1} << 34) - 1, 0, 17179869183u},
        // Bits above 33 carry no signal.
        BusValueCase{~uint64_t{0}, ~uint64_t{0}, 1, 17179869183u}));

// The walk as stated: set bit 0 when the member is high, then shift left; shift back once.
uint64_t ReferenceBusValue(uint64_t word, uint64_t mask, int order) {
    // Up to 34 members and the extra shift fit easily in 64 bits.
    uint64_t v = 0;
    for (int k = 0; k < 34; ++k) {
        // The member visited first ends as the most significant bit, so order 1 climbs from signal
        // 0 and order 0 descends from 33.
        const int s = order == 1 ? k : 33 - k;
        if (!((mask >> s) & 1u)) continue;
        if ((word >> s) & 1u) v |= 1u;
        v <<= 1;
    }
    // Each member shifts once, also the last, which leaves one zero too many. With word 1, mask
    // 10101b and order 1, v goes 2, 4, 8 and the result is 4. An empty mask gives 0.
    return v >> 1;
}

TEST(BusValueAt, MatchesTheBitWalkForSeededRandomMasks) {
    // The fixed seed gives the same words and masks in each run, so a failure can be repeated.
    std::mt19937_64 rng(20261218);
    CaptureBuffer capture;
    for (int i = 0; i < 5000; ++i) {
        const uint64_t word = rng();
        // Bits above 33 are often set here too, which checks that both sides ignore them.
        uint64_t mask = rng();
        if (i % 3 == 0) mask &= rng();  // sparser masks too
        capture.words[0] = word;
        for (int order : {0, 1})
            ASSERT_EQ(BusValueAt(capture, 0, mask, order), ReferenceBusValue(word, mask, order))
                << std::hex << "word " << word << " mask " << mask << " order " << order;
    }
}

TEST(BusValueAt, EntryOutsideTheMemoryReadsZero) {
    CaptureBuffer capture;
    capture.words.fill(~uint64_t{0});
    EXPECT_EQ(BusValueAt(capture, -1, 0xFF, 0), 0u);
    EXPECT_EQ(BusValueAt(capture, 2048, 0xFF, 0), 0u);
    // Compressed, the same memory holds 1024 pairs of a value and a repeat word, so entry 1024 is
    // already outside although it was inside before.
    capture.compressed = 1;
    capture.RecountSamples();
    EXPECT_EQ(BusValueAt(capture, 1024, 0xFF, 0), 0u);
    EXPECT_EQ(BusValueAt(capture, 1023, 0xFF, 0), 0xFFu);
}

TEST(BuildValueRuns, ConstantPlainCaptureIsOneRunWithoutTheLastSample) {
    CaptureBuffer capture;
    capture.words.fill(5);
    ValueRunBuffer runs;
    // Starts at a value no result can have, so a call that leaves the count unwritten fails.
    int count = -1;
    BuildValueRuns(capture, 0xFF, 0, 0, true, runs, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(runs[0].value, 5u);
    // 2048 entries less the last one, which belongs to no run.
    EXPECT_EQ(runs[0].length, 2047u);
    EXPECT_EQ(runs[0].firstEntry, 0);
    EXPECT_EQ(runs[0].lastEntry, 2046);
}

TEST(BuildValueRuns, ChangeAtTheLastEntryIsNotShown) {
    CaptureBuffer capture;
    // The only change sits in the entry that is left out, so the run before it neither ends nor
    // takes the new value.
    capture.words[2047] = 1;
    ValueRunBuffer runs;
    int count = 0;
    BuildValueRuns(capture, 1, 0, 0, true, runs, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(runs[0].lastEntry, 2046);
    EXPECT_EQ(runs[0].value, 0u);
}

TEST(BuildValueRuns, SignalModeFollowsOneBitAndIgnoresTheMask) {
    CaptureBuffer capture;
    for (int i = 0; i < kCaptureWords; ++i) capture.words[i] = (i >= 100 && i < 300) ? kA0 : kAclk;
    ValueRunBuffer runs;
    int count = 0;
    // With false as the mode, signal 2 is followed by its index and the mask of 0 has no effect.
    // ACLK changes at the same entries with the opposite level, so following the wrong bit would
    // swap the values.
    BuildValueRuns(capture, 0, 0, 2, false, runs, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(runs[0].value, 0u);
    EXPECT_EQ(runs[0].length, 100u);
    EXPECT_EQ(runs[1].value, 1u);
    EXPECT_EQ(runs[1].firstEntry, 100);
    EXPECT_EQ(runs[1].lastEntry, 299);
    EXPECT_EQ(runs[2].value, 0u);
    // Entries 300 to 2046, 1747 samples.
    EXPECT_EQ(runs[2].length, 2047u - 300u);
}

TEST(BuildValueRuns, EveryEntryChangingGivesTheMostRuns) {
    CaptureBuffer capture;
    for (int i = 0; i < kCaptureWords; ++i) capture.words[i] = i & 1;
    ValueRunBuffer runs;
    int count = 0;
    BuildValueRuns(capture, 1, 0, 0, false, runs, count);
    // One run for each entry but the last is the most a capture can give, and the buffer must have
    // room for it.
    EXPECT_EQ(count, 2047);
    EXPECT_EQ(runs[2046].firstEntry, 2046);
    EXPECT_EQ(runs[2046].length, 1u);
}

TEST(BuildValueRuns, CompressedRunsSumTheirRepeatCounts) {
    CaptureBuffer capture;
    capture.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) {
        capture.words[2 * p] = p < 3 ? 1 : 2;
        // A repeat word counts the samples after the first, so 9 makes pair 0 ten samples long and
        // 0 makes a pair one sample long.
        capture.words[2 * p + 1] = p == 0 ? 9 : 0;
    }
    // A repeat word's high bits are not part of the count.
    capture.words[2 * 1 + 1] = (uint64_t{7} << 32) | 4;
    capture.RecountSamples();
    ValueRunBuffer runs;
    int count = 0;
    BuildValueRuns(capture, 3, 0, 0, true, runs, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(runs[0].value, 1u);
    // Pairs 0, 1 and 2 share the value 1; pair 1 adds 4 + 1 samples, taken from the low half of
    // its repeat word.
    EXPECT_EQ(runs[0].length, 10u + 5u + 1u);
    EXPECT_EQ(runs[0].lastEntry, 2);
    EXPECT_EQ(runs[1].value, 2u);
    EXPECT_EQ(runs[1].firstEntry, 3);
    EXPECT_EQ(runs[1].lastEntry, 1022);  // the last pair is never part of a run
    EXPECT_EQ(runs[1].length, 1020u);
}

TEST(BuildValueRuns, RunsOfBillionsOfSamplesKeepTheirLength) {
    CaptureBuffer capture;
    capture.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) {
        capture.words[2 * p] = p & 1;
        // The largest repeat count stands for 2^32 samples, a length that would wrap to 0 in 32
        // bits.
        capture.words[2 * p + 1] = 0xFFFFFFFFu;
    }
    capture.RecountSamples();
    ValueRunBuffer runs;
    int count = 0;
    BuildValueRuns(capture, 1, 0, 0, true, runs, count);
    // The value alternates from pair to pair, so each of the 1024 pairs but the last is a run of
    // its own.
    ASSERT_EQ(count, 1023);
    EXPECT_EQ(runs[5].length, uint64_t{1} << 32);
}

}  // namespace
