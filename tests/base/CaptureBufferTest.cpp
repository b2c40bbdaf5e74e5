// SPDX-License-Identifier: GPL-3.0-or-later
// Plain and compressed capture memory: counts, positions, runs and the walker.
#include <gtest/gtest.h>

#include <random>

#include "base/CaptureBuffer.h"

namespace {

// Checks how capture memory maps samples to word positions, in plain form, where a word is a
// sample, and in compressed form, where a pair holds a value and its run length less one. This
// helper fills the pairs from a list of counts, leaving the rest at zero, and must call
// RecountSamples after writing the words directly, since positions are looked up in a table built
// from them. The tests compare lookups, cursor and walker with hand-worked numbers or with a plain
// walk over the pairs.
CaptureBuffer Compressed(const std::vector<uint64_t>& counts) {
    CaptureBuffer b;
    for (size_t p = 0; p < counts.size(); ++p) {
        b.words[2 * p] = p;
        b.words[2 * p + 1] = counts[p];
    }
    b.compressed = 1;
    b.RecountSamples();
    return b;
}

// Position of sample s by walking every pair, as a reference.
int64_t ReferencePosition(const CaptureBuffer& b, int64_t s) {
    int64_t a = 0;
    for (int p = 0; p < kCapturePairs; ++p) {
        // The low 32 bits hold the run length less one, so a stored 0 is a run of one sample; the
        // upper bits must be masked off.
        const int64_t n = static_cast<int64_t>(b.words[2 * p + 1] & 0xFFFFFFFFull) + 1;
        if (a <= s && s < a + n) return 2 * p;
        a += n;
    }
    // A sample outside the runs, negative or past the end, comes back unchanged.
    return s;
}

}  // namespace

TEST(CaptureBuffer, PlainIsIdentity) {
    CaptureBuffer b;
    EXPECT_EQ(b.SampleCount(), 2048);
    EXPECT_EQ(b.PositionOfSample(77), 77);
    EXPECT_EQ(b.SampleAtPosition(77), 77);
    EXPECT_EQ(b.triggerSample, 1024);
    EXPECT_EQ(b.cursor, 1024);
    EXPECT_EQ(b.hasData, 1);
}

TEST(CaptureBuffer, AllZeroCountsAre1024Samples) {
    CaptureBuffer b = Compressed({});
    EXPECT_EQ(b.SampleCount(), 1024);
    EXPECT_EQ(b.PositionOfSample(1023), 2046);
    EXPECT_EQ(b.PositionOfSample(1024), 1024);  // not covered: unchanged
    EXPECT_EQ(b.PositionOfSample(-3), -3);
}

TEST(CaptureBuffer, FirstRunOfTen) {
    CaptureBuffer b = Compressed({9});
    // A stored 9 is a run of 10, and the other 1023 pairs add one sample each: 1033.
    EXPECT_EQ(b.SampleCount(), 1033);
    for (int s = 0; s <= 9; ++s) EXPECT_EQ(b.PositionOfSample(s), 0) << s;
    EXPECT_EQ(b.PositionOfSample(10), 2);
    const struct {
        int64_t w, s;
    } cases[] = {{0, 0}, {1, 0}, {2, 10}, {3, 10}, {4, 11}, {-4, 0}, {5000, 1033}};
    // An odd position belongs to the pair it lies in, so 3 gives 10 like 2. Positions outside the
    // memory are clamped: −4 to 0, and 5000 to 1033, one past the last sample.
    for (const auto& c : cases) EXPECT_EQ(b.SampleAtPosition(c.w), c.s) << c.w;
}

TEST(CaptureBuffer, HugeCountsDoNotOverflow) {
    std::vector<uint64_t> counts(kCapturePairs, 0xFFFFFFFFull);
    counts[3] = 0xFFFFFFFF00000005ull;  // high bits carry no count
    CaptureBuffer b = Compressed(counts);
    const int64_t run = int64_t{1} << 32;
    // Pair 3 keeps only its low bits, 5 + 1 = 6 samples; the other 1023 pairs hold 2^32 each, far
    // beyond 32-bit arithmetic.
    EXPECT_EQ(b.SampleCount(), 1023 * run + 6);
    EXPECT_GT(b.SampleCount(), int64_t{1} << 31);
    EXPECT_EQ(b.PositionOfSample(3 * run), 6);
    EXPECT_EQ(b.PositionOfSample(3 * run + 6), 8);
    EXPECT_EQ(b.PositionOfSample(b.SampleCount() - 1), 2046);
    EXPECT_EQ(b.SampleAtPosition(2046), 1022 * run + 6);
    b.cursor = b.SampleCount() + 5;
    // The field keeps the value written to it; the limit is applied when Cursor() reads it.
    EXPECT_EQ(b.Cursor(), b.SampleCount() - 1);
}

TEST(CaptureBuffer, PositionsMatchReferenceOnRandomRuns) {
    std::mt19937_64 rng(42);
    std::vector<uint64_t> counts(kCapturePairs);
    // About one count in seven uses all 64 bits, to exercise the masking; the others give runs of
    // 1 to 5.
    for (auto& c : counts) c = rng() % 7 == 0 ? rng() : rng() % 5;
    CaptureBuffer b = Compressed(counts);
    std::uniform_int_distribution<int64_t> pick(-2, b.SampleCount() + 2);
    for (int i = 0; i < 2000; ++i) {
        const int64_t s = pick(rng);
        EXPECT_EQ(b.PositionOfSample(s), ReferencePosition(b, s)) << s;
    }
}

TEST(CaptureBuffer, WalkerVisitsEverySampleInOrder) {
    // Runs of 3, 1 and 4 samples, then single ones.
    CaptureBuffer b = Compressed({2, 0, 3});
    SampleWalker w(b);
    int64_t n = 0;
    for (; !w.Done(); w.Next(), ++n) {
        ASSERT_EQ(w.Sample(), n);
        ASSERT_EQ(w.Position(), b.PositionOfSample(n));
        ASSERT_EQ(w.Value(), b.Word(w.Position()));
    }
    EXPECT_EQ(n, b.SampleCount());

    SampleWalker r(b, 1);
    // Sample 1 is the second of a run of three, so two remain, itself included.
    EXPECT_EQ(r.RunRemaining(), 2);
    r.NextRun();
    EXPECT_EQ(r.Sample(), 3);
    EXPECT_EQ(r.Position(), 2);
    SampleWalker past(b, b.SampleCount());
    EXPECT_TRUE(past.Done());
}

TEST(CaptureBuffer, BoundedAccessAndBusValue) {
    CaptureBuffer b;
    b.words[0] = (1ull << 2);  // A0 = 1, A1 = 0, A2 = 0
    const uint64_t mask = (1ull << 2) | (1ull << 4) | (1ull << 6);
    EXPECT_EQ(b.BusValue(0, mask, 0), 1u);
    // Order flag 1 reverses the bits: A0, the lowest mask bit, becomes the highest of three, value
    // 4.
    EXPECT_EQ(b.BusValue(0, mask, 1), 4u);
    EXPECT_EQ(b.BusValue(-1, mask, 0), 0u);
    EXPECT_FALSE(b.TestSignal(2048, 2));
    EXPECT_TRUE(b.TestSignal(0, 2));
}

TEST(CaptureBuffer, CursorAndCompressionToggle) {
    CaptureBuffer b;
    b.SetCursor(5000);
    EXPECT_EQ(b.Cursor(), 2047);
    EXPECT_EQ(b.cursor, 2047);
    b.SetCompressed(1);
    EXPECT_EQ(b.SampleCount(), 1024);
    // Switching to compressed moves cursor and trigger to 0, as old sample numbers mean nothing in
    // the new form.
    EXPECT_EQ(b.cursor, 0);
    EXPECT_EQ(b.triggerSample, 0);
    b.SetCursor(1500);
    b.SetCompressed(0);
    EXPECT_EQ(b.SampleCount(), 2048);
    // Switching back keeps the cursor. The 1500 had been stored although the compressed count was
    // 1024.
    EXPECT_EQ(b.cursor, 1500);
    b.SetCursorFromTrigger(-7);
    EXPECT_EQ(b.cursor, -7);
    EXPECT_EQ(b.CursorFromTrigger(), -7);
}

TEST(CaptureBuffer, CopyKeepsRunTable) {
    CaptureBuffer a = Compressed({9});
    CaptureBuffer c;
    c = a;
    // Right after the assignment, with no RecountSamples: the copy must bring the run table along.
    EXPECT_EQ(c.PositionOfSample(10), 2);
    EXPECT_EQ(c.SampleCount(), 1033);
}
