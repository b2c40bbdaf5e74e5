// SPDX-License-Identifier: GPL-3.0-or-later
// The bench scenario's signals, decoded from finely spaced samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenchScenario.h"
#include "CounterScenario.h"
#include "QuietScenario.h"
#include "Scenario.h"

namespace {

using emulator::BenchScenario;

// Reads the scenario as a logic analyser would: it steps through time in nanoseconds, compares
// each sample with the one before and rebuilds clock edges, bytes and frames from the levels.
// Level picks one signal out of the word, and the decoders for the counter, I2C, SPI and the
// serial line are built on it. Times are counted from this start, so every pattern begins at its
// first value. A step has to be shorter than the shortest pulse of the signal it follows.
constexpr std::int64_t kT0 = 4'096'000'000;  // a multiple of every pattern period used below

bool Level(const BenchScenario& s, std::int64_t t, int signal) {
    return (s.Levels(t, 0) >> signal) & 1;
}

int RisingEdges(const BenchScenario& s, int signal, std::int64_t from, std::int64_t to, std::int64_t step) {
    // An edge counts when the sample one step earlier is low and this one is high, so an edge
    // exactly at from is counted and one exactly at to is not. With a step of 50 a 1 MHz clock
    // gets 20 samples per period.
    int n = 0;
    for (std::int64_t t = from; t < to; t += step) n += !Level(s, t - step, signal) && Level(s, t, signal);
    return n;
}

TEST(BenchScenarioTest, ClocksAndCounter) {
    BenchScenario s;
    EXPECT_EQ(RisingEdges(s, 0, kT0, kT0 + 1'000'000, 50), 1000);  // ACLK 1 MHz
    EXPECT_EQ(RisingEdges(s, 1, kT0, kT0 + 1'000'000, 50), 100);   // BCLK 100 kHz
    // The second and third times lie on either side of a counter step, one nanosecond apart.
    for (std::int64_t t : {kT0, kT0 + 9999, kT0 + 10000, kT0 + 2'555'000}) {
        std::uint64_t v = 0;
        // Bit k of the counter is on signal 18 + 2k, so the eight bits take the even signals from
        // 18 to 32.
        for (int k = 0; k < 8; ++k) v |= std::uint64_t(Level(s, t, 18 + 2 * k)) << k;
        EXPECT_EQ(v, static_cast<std::uint64_t>(BenchScenario::CounterAt(t)));
    }
    EXPECT_EQ(BenchScenario::CounterAt(kT0 + 10000) - BenchScenario::CounterAt(kT0), 1);
}

TEST(BenchScenarioTest, NextChangeNeverSkipsAChange) {
    BenchScenario s;
    std::int64_t t = kT0;
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t next = s.NextChange(t, 0);
        // Without progress the walk would stay at the same time for all its rounds.
        ASSERT_GT(next, t);
        const std::uint64_t v = s.Levels(t, 0);
        // Nothing may change before the announced time. Every 97th nanosecond is tried, and the
        // line below adds the last one before the change. A time announced too early, where the
        // levels stay the same, would still pass.
        for (std::int64_t u = t + 1; u < next; u += 97) ASSERT_EQ(s.Levels(u, 0), v) << u;
        ASSERT_EQ(s.Levels(next - 1, 0), v);
        t = next;
    }
}

// A bit-banged I2C reader: START/Sr/STOP conditions and one bit per SCL rising edge.
std::vector<std::string> DecodeI2c(const BenchScenario& s, std::int64_t from, std::int64_t to) {
    std::vector<std::string> out;
    // At 100 kHz a bit lasts 10,000 ns, which gives 40 samples per bit.
    const std::int64_t step = 250;
    int bits = 0, value = 0;
    for (std::int64_t t = from + step; t < to; t += step) {
        const bool scl0 = Level(s, t - step, 2), scl1 = Level(s, t, 2);
        const bool sda0 = Level(s, t - step, 4), sda1 = Level(s, t, 4);
        // While SCL stays high, SDA may change only to mark a condition: falling starts a
        // transfer, rising ends it.
        if (scl0 && scl1 && sda0 && !sda1) {
            // Any start after the first output is called repeated, so the range passed in should
            // hold a single transfer.
            out.push_back(out.empty() ? "S" : "Sr");
            // SCL has to rise before a repeated start, and that edge was counted as a data bit.
            // Clearing both values keeps it out of the next byte.
            bits = value = 0;
        } else if (scl0 && scl1 && !sda0 && sda1) {
            out.push_back("P");
        } else if (!scl0 && scl1) {
            if (bits < 8) {
                // The most significant bit comes first.
                value = (value << 1) | sda1;
                if (++bits == 8) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "%02X", value);
                    out.push_back(hex);
                }
            } else {
                // The ninth clock carries the acknowledge: low is A, high is N.
                out.push_back(sda1 ? "N" : "A");
                bits = value = 0;
            }
        }
    }
    return out;
}

TEST(BenchScenarioTest, I2cWritesTwoBytesAndReadsOneBackEveryTwoMilliseconds) {
    BenchScenario s;
    // A0 and A1 are the same seven-bit address, 0x50, with the write and the read bit. The N after
    // 56 is the reader's refusal of further bytes before it stops.
    const std::vector<std::string> expected = {"S",  "A0", "A", "12", "A", "34", "A",
                                               "Sr", "A1", "A", "56", "N", "P"};
    EXPECT_EQ(DecodeI2c(s, kT0, kT0 + 2'000'000), expected);
    EXPECT_EQ(DecodeI2c(s, kT0 + 2'000'000, kT0 + 4'000'000), expected);
    // The SCL clock runs at 100 kHz: 10 us between rising edges inside a byte.
    std::int64_t firstRise = 0, secondRise = 0;
    for (std::int64_t t = kT0 + 100'000; t < kT0 + 200'000 && !secondRise; t += 10) {
        // Writes firstRise while it is still zero and secondRise after that. Zero can mean not
        // found because all times here are far above it.
        if (!Level(s, t - 10, 2) && Level(s, t, 2)) (firstRise ? secondRise : firstRise) = t;
    }
    EXPECT_EQ(secondRise - firstRise, 10'000);
}

TEST(BenchScenarioTest, SpiMode0OneFramePerChipSelect) {
    BenchScenario s;
    const std::int64_t step = 50;
    int frames = 0;
    // More than 256 frames, so the wrap of the data byte is covered: frame 256 sends 0 again.
    for (int f = 0; f < 300; ++f) {
        const std::int64_t slot = kT0 + f * BenchScenario::kSpiFramePeriod;
        int rises = 0, mosi = 0, miso = 0;
        bool selected = false;
        for (std::int64_t t = slot + step; t < slot + BenchScenario::kSpiFramePeriod; t += step) {
            const bool cs = Level(s, t, 8);
            // Chip select is active low.
            if (!cs) selected = true;
            if (cs) {
                EXPECT_FALSE(Level(s, t, 6)) << "SCLK idles low";
                continue;
            }
            // In mode 0 both data lines are valid at the rising clock edge. Frame 5, for example,
            // must give 5 on MOSI and 250 on MISO.
            if (!Level(s, t - step, 6) && Level(s, t, 6)) {
                ++rises;
                mosi = (mosi << 1) | Level(s, t, 10);
                miso = (miso << 1) | Level(s, t, 12);
            }
        }
        ASSERT_TRUE(selected);
        EXPECT_EQ(rises, 8);
        EXPECT_EQ(mosi, f % 256);
        EXPECT_EQ(miso, 255 - f % 256);
        ++frames;
    }
    EXPECT_EQ(frames, 300);
    // 1 MHz clock: rising edges 1 us apart.
    const std::int64_t cs = kT0 + BenchScenario::kSpiSelectOffset;
    // High, low and high again at steps of 500 ns make a full period of 1,000 ns.
    EXPECT_TRUE(Level(s, cs + 500, 6));
    EXPECT_FALSE(Level(s, cs + 1000, 6));
    EXPECT_TRUE(Level(s, cs + 1500, 6));
}

TEST(BenchScenarioTest, Rs232OddParityAtRs232LineLevels) {
    BenchScenario s;
    // RS-232 receivers need the line beyond 3 V on either side of zero.
    EXPECT_LT(s.Volts(3).low, -3.0);
    EXPECT_GT(s.Volts(3).high, 3.0);
    const std::string text = BenchScenario::SerialText();
    const double bit = 1e9 / 9600.0;
    // Twice the text, to see it repeat. At one character every 2 ms, the 11 bits of about 104,167
    // ns each end well before the next start.
    for (std::size_t c = 0; c < 2 * text.size(); ++c) {
        const std::int64_t start =
            kT0 + static_cast<std::int64_t>(c) * 2'000'000 + BenchScenario::kSerialStart;
        EXPECT_FALSE(Level(s, start - 1000, 3)) << "idle (mark) reads 0";
        // Samples the middle of bit k: bit 0 about 52,083 ns after the start edge. Each time is
        // computed from the start, so rounding does not add up over the frame.
        auto at = [&](int k) { return Level(s, start + static_cast<std::int64_t>((k + 0.5) * bit), 3); };
        EXPECT_TRUE(at(0)) << "start bit reads 1";
        int v = 0, ones = 0;
        for (int k = 0; k < 8; ++k) {
            const int d = at(1 + k) ? 0 : 1;  // a data bit is 1 when the captured level is 0
            // The least significant bit comes first.
            v |= d << k;
            ones += d;
        }
        // The parity bit is inverted on the line like the data bits. A byte with two ones needs a
        // parity bit of 1, which makes three.
        ones += at(9) ? 0 : 1;
        // The cast keeps characters above 127 from comparing as negative numbers.
        EXPECT_EQ(v, static_cast<unsigned char>(text[c % text.size()]));
        EXPECT_EQ(ones % 2, 1) << "odd parity";
        EXPECT_FALSE(at(10)) << "stop bit reads 0";
    }
}

TEST(ScenarioTest, RegistryAndSimpleScenarios) {
    EXPECT_EQ(emulator::ScenarioNames().front(), "bench");
    for (const auto& name : emulator::ScenarioNames()) EXPECT_EQ(emulator::MakeScenario(name)->Name(), name);
    EXPECT_EQ(emulator::MakeScenario("nosuch"), nullptr);
    emulator::QuietScenario quiet;
    EXPECT_EQ(quiet.Levels(kT0, 10), 0u);
    EXPECT_EQ(quiet.NextChange(kT0, 10), emulator::kNever);
    EXPECT_EQ(quiet.ClockEdges(0).period, 0);
    emulator::CounterScenario counter;
    // The count is the time divided by the sample period: 1000 / 10 is 100 and 1010 / 10 is 101.
    EXPECT_EQ(counter.Levels(1000, 10) + 1, counter.Levels(1010, 10));
    EXPECT_EQ(counter.Levels(kT0 + 1000, 0) % 2, 1u) << "external: ACLK rises at odd counts";
}

}  // namespace
