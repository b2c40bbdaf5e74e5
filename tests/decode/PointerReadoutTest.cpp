// SPDX-License-Identifier: GPL-3.0-or-later
// The pulse under the pointer and the period around it, on plain and compressed captures.
#include <gtest/gtest.h>

#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/PointerReadout.h"

namespace {

constexpr int kSignal = 2;  // A0

// A plain capture whose A0 follows `levels` (one entry per sample, the last one repeated).
CaptureBuffer Plain(const std::vector<int>& levels) {
    CaptureBuffer c;
    for (int s = 0; s < kCaptureWords; ++s)
        c.words[s] = levels[std::min<std::size_t>(s, levels.size() - 1)] ? uint64_t{1} << kSignal : 0;
    c.RecountSamples();
    return c;
}

// A compressed capture of runs (level, length); the rest of the 1024 pairs repeat the last.
CaptureBuffer Compressed(const std::vector<std::pair<int, int64_t>>& runs) {
    CaptureBuffer c;
    c.SetCompressed(1);
    for (int p = 0; p < kCapturePairs; ++p) {
        const auto& [level, length] = runs[std::min<std::size_t>(p, runs.size() - 1)];
        c.words[2 * p] = level ? uint64_t{1} << kSignal : 0;
        c.words[2 * p + 1] = static_cast<uint64_t>(length - 1);
    }
    c.RecountSamples();
    return c;
}

std::vector<int> Square(int half) {
    std::vector<int> v;
    for (int s = 0; s < kCaptureWords; ++s) v.push_back((s / half) & 1);
    return v;
}

struct ReadoutCase {
    const char* name;
    CaptureBuffer capture;
    int64_t sample;
    int level;
    int64_t start, end;
    bool startOpen, endOpen;
    int64_t period;  // 0: none
};

class PointerReadoutTest : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(PointerReadoutTest, PulseAndPeriod) {
    const ReadoutCase& c = GetParam();
    const PulseReadout r = ReadPulseAt(c.capture, kSignal, c.sample);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.pulseStart, c.start);
    EXPECT_EQ(r.pulseEnd, c.end);
    EXPECT_EQ(r.startOpen, c.startOpen);
    EXPECT_EQ(r.endOpen, c.endOpen);
    EXPECT_EQ(r.hasPeriod, c.period != 0);
    if (c.period) {
        EXPECT_EQ(r.period, c.period);
    }
}

std::vector<int> Pulse() {
    std::vector<int> v(kCaptureWords, 0);
    for (int s = 100; s < 130; ++s) v[s] = 1;
    return v;
}

std::vector<int> EdgeAtEnd() {
    std::vector<int> v(kCaptureWords, 0);
    v[kCaptureWords - 1] = 1;
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Captures, PointerReadoutTest,
    ::testing::Values(
        ReadoutCase{"SquareHigh", Plain(Square(5)), 7, 1, 5, 10, false, false, 10},
        ReadoutCase{"SquareLowAtStart", Plain(Square(5)), 2, 0, 0, 5, true, false, 10},
        // the last pulse, cut by the end: the period comes from the edges before it
        ReadoutCase{"SquareLastPulse", Plain(Square(5)), 2046, 1, 2045, 2048, false, true, 10},
        ReadoutCase{"SinglePulse", Plain(Pulse()), 110, 1, 100, 130, false, false, 0},
        ReadoutCase{"LowBeforeSinglePulse", Plain(Pulse()), 3, 0, 0, 100, true, false, 0},
        ReadoutCase{"EdgeAtTheLastSample", Plain(EdgeAtEnd()), 2047, 1, 2047, 2048, false, true, 0},
        ReadoutCase{"ConstantSignal", Plain({0}), 900, 0, 0, 2048, true, true, 0},
        // 10^9-sample runs: high 1e9, low 1e9, … — the readout walks runs, not samples
        ReadoutCase{"CompressedHuge",
                    Compressed({{1, 1'000'000'000},
                                {0, 1'000'000'000},
                                {1, 1'000'000'000},
                                {0, 1'000'000'000},
                                {1, 1'000'000'000}}),
                    2'500'000'000, 1, 2'000'000'000, 3'000'000'000, false, false, 2'000'000'000},
        // runs of the same level next to each other count as one pulse
        ReadoutCase{"CompressedMergedRuns", Compressed({{0, 7}, {1, 3}, {1, 4}, {0, 5}, {1, 2}, {0, 1}}), 8,
                    1, 7, 14, false, false, 12}),
    [](const auto& info) { return info.param.name; });

TEST(PointerReadout, OutsideTheCaptureOrTheSignalsReadsNothing) {
    const CaptureBuffer c = Plain(Square(5));
    EXPECT_FALSE(ReadPulseAt(c, kSignal, -1).valid);
    EXPECT_FALSE(ReadPulseAt(c, kSignal, kCaptureWords).valid);
    EXPECT_FALSE(ReadPulseAt(c, 34, 10).valid);
    EXPECT_EQ(PulseReadoutText(ReadPulseAt(c, 34, 10), 1e-6), "");
}

TEST(PointerReadout, Texts) {
    const CaptureBuffer c = Plain(Square(5));
    // 5 samples of 100 ns high, edges 1 µs apart
    EXPECT_EQ(PulseReadoutText(ReadPulseAt(c, kSignal, 7), 100e-9), "high 500.00ns  period 1.00us  1.00MHz");
    EXPECT_EQ(PulseReadoutText(ReadPulseAt(c, kSignal, 2), 100e-9),
              "low \xE2\x89\xA5 500.00ns  period 1.00us  1.00MHz");
    EXPECT_EQ(PulseReadoutText(ReadPulseAt(c, kSignal, 7), 0.0), "high 5 samples  period 10 samples");
    EXPECT_EQ(PointerTimeText(1036, 1024, 100e-9), "T+1.20us");
    EXPECT_EQ(PointerTimeText(1000, 1024, 100e-9), "T-2.40us");
    EXPECT_EQ(PointerTimeText(1000, 1024, 0.0), "Sample 1000");
}

TEST(PointerReadout, TextsInTheWordsGiven) {
    const CaptureBuffer c = Plain(Square(5));
    const ReadoutWords words{"L", "H", "Per", "Abt", "Nr"};
    EXPECT_EQ(PulseReadoutText(ReadPulseAt(c, kSignal, 7), 100e-9, words), "H 500.00ns  Per 1.00us  1.00MHz");
    EXPECT_EQ(PulseReadoutText(ReadPulseAt(c, kSignal, 2), 0.0, words), "L \xE2\x89\xA5 5 Abt  Per 10 Abt");
    EXPECT_EQ(PointerTimeText(1000, 1024, 0.0, words), "Nr 1000");
    EXPECT_EQ(PointerTimeText(1036, 1024, 100e-9, words), "T+1.20us");
}

}  // namespace
