// SPDX-License-Identifier: GPL-3.0-or-later
// Pulse statistics on captures with known answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/PulseStatistics.h"

namespace {

constexpr int kSignal = 5;
constexpr std::uint64_t kBit = std::uint64_t{1} << kSignal;

// A plain capture whose signal follows `levels`, one character a sample ('1' high), the
// rest of the capture low.
CaptureBuffer Plain(const std::string& levels) {
    CaptureBuffer c;
    for (std::size_t i = 0; i < levels.size() && i < kCaptureWords; ++i)
        c.words[i] = levels[i] == '1' ? kBit : 0;
    c.RecountSamples();
    return c;
}

// A plain capture with a pulse train: `high` samples high, `low` low, from sample `start`.
CaptureBuffer Train(int start, int high, int low) {
    CaptureBuffer c;
    for (int i = start; i < kCaptureWords; ++i)
        c.words[static_cast<std::size_t>(i)] = (i - start) % (high + low) < high ? kBit : 0;
    c.RecountSamples();
    return c;
}

TEST(PulseStatistics, SquareWave) {
    const PulseStatistics s = SignalStatistics(Train(3, 5, 5), kSignal, 0, kCaptureWords);
    // Edges at 3, 8, 13, … 2043: 409; complete stretches between them: 408.
    EXPECT_EQ(s.edges, 409);
    EXPECT_EQ(s.high.count, 204);
    EXPECT_EQ(s.low.count, 204);
    EXPECT_DOUBLE_EQ(s.high.min, 5);
    EXPECT_DOUBLE_EQ(s.high.max, 5);
    EXPECT_DOUBLE_EQ(s.low.stddev, 0);
    EXPECT_EQ(s.periods.count, 204);
    EXPECT_DOUBLE_EQ(s.periods.mean, 10);
    EXPECT_DOUBLE_EQ(s.duty.mean, 0.5);
}

TEST(PulseStatistics, PwmOfKnownDuty) {
    const PulseStatistics s = SignalStatistics(Train(0, 3, 7), kSignal, 0, kCaptureWords);
    EXPECT_DOUBLE_EQ(s.duty.min, 0.3);
    EXPECT_DOUBLE_EQ(s.duty.max, 0.3);
    EXPECT_DOUBLE_EQ(s.periods.mean, 10);
    EXPECT_DOUBLE_EQ(s.high.mean, 3);
    EXPECT_DOUBLE_EQ(s.low.mean, 7);
}

// Only stretches with a change at both ends count: a single pulse is one high width and no
// period; a pulse cut by the capture's end (or the range's) is no pulse.
TEST(PulseStatistics, SinglePulseAndCutPulses) {
    struct Case {
        const char* levels;
        std::int64_t from, to;
        std::int64_t highs, lows, periods;
        double highWidth;
    } cases[] = {
        {"0001111000", 0, 10, 1, 0, 0, 4},    {"0001111", 0, 7, 0, 0, 0, 0},  // cut by the end of the range
        {"1110001100", 0, 10, 1, 1, 0, 2},     // the first high cut by the start, the last low by the end
        {"0001111000", 4, 10, 0, 0, 0, 0},     // the range starts inside the pulse
        {"0011001100110", 0, 13, 3, 2, 2, 2},  // square, two full periods
    };
    for (const Case& c : cases) {
        const PulseStatistics s = SignalStatistics(Plain(c.levels), kSignal, c.from, c.to);
        EXPECT_EQ(s.high.count, c.highs) << c.levels;
        EXPECT_EQ(s.low.count, c.lows) << c.levels;
        EXPECT_EQ(s.periods.count, c.periods) << c.levels;
        if (c.highs) {
            EXPECT_DOUBLE_EQ(s.high.mean, c.highWidth) << c.levels;
        }
    }
}

// 1024 pairs of a million samples each, alternating: a billion samples in 1024 runs.
TEST(PulseStatistics, CompressedCaptureOfABillionSamples) {
    CaptureBuffer c;
    c.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) {
        c.words[static_cast<std::size_t>(2 * p)] = p % 2 ? kBit : 0;
        c.words[static_cast<std::size_t>(2 * p + 1)] = 999'999;
    }
    c.RecountSamples();
    ASSERT_EQ(c.SampleCount(), std::int64_t{1'024'000'000});
    const PulseStatistics s = SignalStatistics(c, kSignal, 0, c.SampleCount());
    EXPECT_EQ(s.edges, 1023);
    EXPECT_EQ(s.high.count, 511);
    EXPECT_EQ(s.low.count, 511);
    EXPECT_DOUBLE_EQ(s.high.mean, 1e6);
    EXPECT_DOUBLE_EQ(s.periods.mean, 2e6);
    // Between two samples inside the capture: the range's own ends cut.
    const PulseStatistics part = SignalStatistics(c, kSignal, 1'500'000, 10'500'000);
    EXPECT_EQ(part.widths.count, 8);
    EXPECT_EQ(part.stretches.front().first, 2'000'000);
}

TEST(PulseStatistics, BusValueChanges) {
    CaptureBuffer c;
    for (int i = 0; i < kCaptureWords; ++i)
        c.words[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(i / 4) << 8;
    c.RecountSamples();
    const PulseStatistics s = BusStatistics(c, 0xFF00, 0, kCaptureWords);
    EXPECT_EQ(s.edges, 511);
    EXPECT_EQ(s.widths.count, 510);
    EXPECT_DOUBLE_EQ(s.widths.mean, 4);
    EXPECT_EQ(s.periods.count, 0);
}

TEST(PulseStatistics, HistogramBinsHoldTheirPulses) {
    const Histogram h = MakeHistogram({1, 2, 2, 3, 10}, 3);
    ASSERT_EQ(h.bins.size(), 3u);
    EXPECT_EQ(h.bins[0], (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(h.bins[1].empty());
    EXPECT_EQ(h.bins[2], (std::vector<std::size_t>{4}));  // the maximum is in the last bin
    EXPECT_DOUBLE_EQ(h.binWidth, 3);
    const Histogram one = MakeHistogram({4, 4}, 5);
    EXPECT_EQ(one.bins[0].size(), 2u);
    EXPECT_TRUE(MakeHistogram({}, 5).bins.empty());

    const PulseStatistics s = SignalStatistics(Train(0, 3, 7), kSignal, 0, 100);
    const Series periods = SeriesOf(s, SeriesKind::kPeriods);
    // The first high is cut by the start: periods from the rising edges at 10, 20, … 80.
    ASSERT_EQ(periods.values.size(), 8u);
    EXPECT_EQ(periods.firstSamples[1], 20);
}

}  // namespace
