// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the time and frequency texts and of the transition counter.
#include <gtest/gtest.h>

#include "base/CaptureBuffer.h"
#include "common/GermanLocale.h"
#include "decode/MeasurementFormat.h"

namespace {

struct TimeCase {
    double t;
    const char* text;
};
constexpr TimeCase kTimeCases[] = {
    {1.5e-6, "+1.50us"},  {-2.5e-3, "-2.50ms"},   {0, "+0.00ns"},      {2, "+2.00s"},
    {-4e-7, "-400.00ns"}, {9.99e-7, "+999.00ns"}, {1e-6, "+1.00us"},   {1e-3, "+1.00ms"},
    {1, "+1.00s"},        {-1, "-1.00s"},         {-5e-10, "-0.50ns"}, {12345.678, "+12345.68s"},
};

struct FrequencyCase {
    int32_t f;
    const char* text;
};
constexpr FrequencyCase kFrequencyCases[] = {
    {999, "999Hz"},          {1000, "1.00KHz"},      {2500000, "2.50MHz"},   {0, "0Hz"},
    {-999, "-999Hz"},        {-1000, "-1.00KHz"},    {999999, "1000.00KHz"}, {1000000000, "1.00GHz"},
    {INT32_MIN, "-2.15GHz"}, {INT32_MAX, "2.15GHz"}, {-2500000, "-2.50MHz"},
};

TEST(FormatTime, Table) {
    for (const auto& c : kTimeCases) EXPECT_EQ(FormatTime(c.t), c.text) << c.t;
}

TEST(FormatFrequency, Table) {
    for (const auto& c : kFrequencyCases) EXPECT_EQ(FormatFrequency(c.f), c.text) << c.f;
}

// The measurement panel's texts keep the point where the C library would write a comma.
TEST(MeasurementTexts, TheSameUnderAGermanLocale) {
    GermanLocale german;
    REQUIRE_GERMAN_LOCALE(german);
    for (const auto& c : kTimeCases) EXPECT_EQ(FormatTime(c.t), c.text) << c.t;
    for (const auto& c : kFrequencyCases) EXPECT_EQ(FormatFrequency(c.f), c.text) << c.f;
}

// Signal 2 toggles at every sample; signal 3 rises once at sample 100.
CaptureBuffer PlainCapture() {
    CaptureBuffer b;
    // Signal n is bit n of a sample's word, so mask 4 is signal 2 and mask 8 is signal 3.
    for (int i = 0; i < kCaptureWords; ++i) b.words[i] = (i % 2 ? 4u : 0u) | (i >= 100 ? 8u : 0u);
    b.RecountSamples();
    return b;
}

// A pair k, k + 1 is looked at for k from the smaller mark up to the larger minus 2. So 5..7 tests
// only the pair 5/6 and gives 1, and 2040..5000 stops at the last pair, 2046/2047, giving 7.
TEST(CountTransitions, PlainCaptureTable) {
    const CaptureBuffer b = PlainCapture();
    struct Case {
        int64_t a, b;
        int signal;
        int32_t count;
    } cases[] = {
        {0, 10, 2, 9},   // the pair 9/10 is not counted
        {10, 0, 2, -9},  // negated when a > b
        {5, 5, 2, 0},       {5, 6, 2, 0},    {5, 7, 2, 1},
        {0, 2047, 2, 2046}, {0, 2047, 3, 1}, {99, 101, 3, 1},
        {100, 101, 3, 0},   {98, 100, 3, 0}, {0, 100, 0, 0},  // a signal that never changes
        {-50, 3, 2, 2},                                       // only pairs inside the capture count
        {2040, 5000, 2, 7}, {-10, -2, 2, 0}, {3000, 4000, 2, 0},
        {0, 10, 40, 0},     {0, 10, -1, 0},  // no such signal
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountTransitions(b, c.a, c.b, c.signal), c.count)
            << c.a << ".." << c.b << " signal " << c.signal;
}

TEST(CountTransitions, CompressedCaptureCountsRunBoundariesOfTheSignal) {
    CaptureBuffer b;
    b.compressed = 1;
    // Pair p: value toggles signal 2 every pair, signal 3 every other pair; each run 10 samples.
    for (int p = 0; p < kCapturePairs; ++p) {
        // The even word of a pair holds the levels of a run, the odd word its length less one, so
        // 9 stands for 10 samples.
        b.words[2 * p] = (p % 2 ? 4u : 0u) | ((p / 2) % 2 ? 8u : 0u);
        b.words[2 * p + 1] = 9;
    }
    b.RecountSamples();
    ASSERT_EQ(b.SampleCount(), 10240);
    EXPECT_EQ(CountTransitions(b, 0, 10, 2), 0);  // boundary at 10: pair 9/10 not counted
    EXPECT_EQ(CountTransitions(b, 0, 11, 2), 1);
    EXPECT_EQ(CountTransitions(b, 10, 11, 2), 0);  // the change into sample 10 lies before lo
    EXPECT_EQ(CountTransitions(b, 9, 11, 2), 1);
    EXPECT_EQ(CountTransitions(b, 0, 10239, 2), 1023);
    // Signal 3 changes only where p becomes even, at pairs 2, 4, … 1022, hence 511 against 1023
    // for signal 2.
    EXPECT_EQ(CountTransitions(b, 0, 10239, 3), 511);
    EXPECT_EQ(CountTransitions(b, 10239, 0, 3), -511);
    EXPECT_EQ(CountTransitions(b, 0, 10239, 0), 0);
}

TEST(CountTransitions, MatchesSampleBySampleOnCompressedCaptures) {
    CaptureBuffer b;
    b.compressed = 1;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int p = 0; p < kCapturePairs; ++p) {
        b.words[2 * p] = next() >> 8;
        // Run lengths are 1 to 5 samples, so many ranges start or end inside a run or right at its
        // edge.
        b.words[2 * p + 1] = (next() >> 16) % 5;
    }
    b.RecountSamples();
    auto reference = [&b](int64_t lo, int64_t hi, int signal) {
        int32_t n = 0;
        for (int64_t k = std::max<int64_t>(lo, 0); k <= hi - 2 && k + 1 < b.SampleCount(); ++k)
            n += b.TestSignal(b.PositionOfSample(k), signal) !=
                 b.TestSignal(b.PositionOfSample(k + 1), signal);
        return n;
    };
    for (int trial = 0; trial < 200; ++trial) {
        // Starts from -10 to nine past the sample count give ranges that hang over either end of
        // the capture.
        const int64_t lo = static_cast<int64_t>(next() % (b.SampleCount() + 20)) - 10;
        const int64_t hi = lo + static_cast<int64_t>(next() % 400);
        const int signal = static_cast<int>(next() % 34);
        EXPECT_EQ(CountTransitions(b, lo, hi, signal), reference(lo, hi, signal)) << lo << ".." << hi;
    }
}

}  // namespace
