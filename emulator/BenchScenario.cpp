// SPDX-License-Identifier: GPL-3.0-or-later
// Scenario "bench": protocol traffic built once as periodic patterns.
#include "BenchScenario.h"

#include <algorithm>
#include <cstring>

namespace emulator {

namespace {

// Generates the levels of a simulated bench as a function of time: two clocks, a counter, an I2C
// exchange, SPI frames and a serial line. The constructor builds the three protocol signals once
// as repeating patterns, and Levels works out the clocks and counter bits directly and ORs the
// patterns in, which relies on each source having its own bits. NextChange reports the earliest
// later time at which the levels may change, so both must follow the same timing.
constexpr std::uint64_t Bit(int n) {
    return std::uint64_t{1} << n;
}
constexpr std::uint64_t kScl = Bit(BenchScenario::kSignalScl);
constexpr std::uint64_t kSda = Bit(BenchScenario::kSignalSda);
constexpr std::uint64_t kSclk = Bit(BenchScenario::kSignalSclk);
constexpr std::uint64_t kCs = Bit(BenchScenario::kSignalCs);
constexpr std::uint64_t kMosi = Bit(BenchScenario::kSignalMosi);
constexpr std::uint64_t kMiso = Bit(BenchScenario::kSignalMiso);
constexpr std::uint64_t kSerial = Bit(BenchScenario::kSignalSerial);
constexpr int kSpiFramesPerCycle = 256;
constexpr int kByteBits = 8;

PeriodicPattern BuildI2c() {
    PatternBuilder b(kScl | kSda);
    const std::int64_t q = BenchScenario::kI2cQuarterBit;
    std::int64_t t = BenchScenario::kI2cStart;
    // The helpers capture t by reference: an edge lands at the current t, which must be advanced
    // between edges.
    auto scl = [&](bool v) { b.Set(t, kScl, v ? kScl : 0); };
    auto sda = [&](bool v) { b.Set(t, kSda, v ? kSda : 0); };
    // A bit takes four quarters: one low, two high, one low. SCL must be low on entry and is low
    // again on return, so bits can be chained.
    auto bit = [&](bool v) {  // data changes while SCL is low, held through the high phase
        sda(v);
        t += q;
        scl(true);
        t += 2 * q;
        scl(false);
        t += q;
    };
    // Most significant bit first, then a ninth bit that is low for an acknowledge, which makes 36
    // quarters per byte.
    auto byte = [&](std::uint8_t v, bool ack) {
        for (int i = kByteBits - 1; i >= 0; --i) bit(((v >> i) & 1) != 0);
        bit(!ack);
    };
    sda(false);  // START: SDA falls while SCL is high
    t += q;
    scl(false);
    t += q;
    // The address fills the upper seven bits; the lowest is 0 for this write and 1 for the read
    // after the repeated START.
    byte(static_cast<std::uint8_t>(BenchScenario::kI2cAddress << 1), true);
    byte(BenchScenario::kI2cWrite0, true);
    byte(BenchScenario::kI2cWrite1, true);
    sda(true);  // repeated START: release SDA, raise SCL, then SDA falls
    t += q;
    scl(true);
    t += q;
    sda(false);
    t += q;
    scl(false);
    t += q;
    byte(static_cast<std::uint8_t>((BenchScenario::kI2cAddress << 1) | 1), true);
    byte(BenchScenario::kI2cReadBack, false);  // the master does not acknowledge the last byte
    sda(false);                                // STOP: SDA rises while SCL is high
    t += q;
    scl(true);
    t += q;
    sda(true);
    // The last edge lies 188 quarters after kI2cStart (START 2, five bytes 180, repeated START 4,
    // STOP 2), and the period has to leave room for it.
    return b.Build(BenchScenario::kI2cPeriod);
}

PeriodicPattern BuildSpi() {
    PatternBuilder b(0);
    const std::int64_t h = BenchScenario::kSpiHalfClock;
    for (int f = 0; f < kSpiFramesPerCycle; ++f) {
        const std::uint8_t mosi = static_cast<std::uint8_t>(f);
        // MISO carries the complement of MOSI: frame 3 sends 3 and receives 252.
        const std::uint8_t miso = static_cast<std::uint8_t>(255 - f);
        std::int64_t t = f * BenchScenario::kSpiFramePeriod + BenchScenario::kSpiSelectOffset;
        auto data = [&](int i) {
            const int shift = kByteBits - 1 - i;
            b.Set(t, kMosi | kMiso,
                  (((mosi >> shift) & 1) ? kMosi : 0) | (((miso >> shift) & 1) ? kMiso : 0));
        };
        b.Set(t, kCs, 0);
        // The first bit goes out with the select, half a clock before the first rising edge
        // samples it.
        data(0);
        for (int i = 0; i < kByteBits; ++i) {
            t += h;
            b.Set(t, kSclk, kSclk);  // sampled on the rising edge
            t += h;
            b.Set(t, kSclk, 0);  // shifted on the falling edge
            // There is no ninth bit; data(8) would shift by -1.
            if (i + 1 < kByteBits) data(i + 1);
        }
        t += h;
        // Select rises 17 half clocks after it fell, so a frame period must be longer than that.
        b.Set(t, kCs | kMosi | kMiso, kCs);
    }
    return b.Build(kSpiFramesPerCycle * BenchScenario::kSpiFramePeriod);
}

PeriodicPattern BuildSerial() {
    // Line state bit set = space (+6 V). UART 1 (mark) is the idle state and reads 0.
    PatternBuilder b(0);
    const char* text = BenchScenario::SerialText();
    const int n = static_cast<int>(std::strlen(text));
    for (int c = 0; c < n; ++c) {
        const std::uint8_t v = static_cast<std::uint8_t>(text[c]);
        int ones = 0;
        for (int i = 0; i < kByteBits; ++i) ones += (v >> i) & 1;
        // 'A' (0x41) has two ones, so its parity bit is 1 and the total is three.
        const bool parity = (ones % 2) == 0;  // odd parity: total count of ones is odd
        bool uart[11];
        uart[0] = false;  // start
        for (int i = 0; i < kByteBits; ++i) uart[1 + i] = ((v >> i) & 1) != 0;
        uart[9] = parity;
        uart[10] = true;  // stop
        const std::int64_t start = c * BenchScenario::kSerialPeriod + BenchScenario::kSerialStart;
        for (int j = 0; j <= 11; ++j) {
            // Each edge is computed from the character's start and rounded up, so rounding errors
            // do not add up. At 9600 baud, for example, the first bit would end after 104167 ns.
            const std::int64_t edge =
                start + (j * std::int64_t{1'000'000'000} + BenchScenario::kBaud - 1) / BenchScenario::kBaud;
            // Step 11 returns the line to idle after the stop bit, and the test keeps it from
            // reading past the array.
            const bool space = j < 11 ? !uart[j] : false;
            b.Set(edge, kSerial, space ? kSerial : 0);
        }
    }
    return b.Build(n * BenchScenario::kSerialPeriod);
}

std::int64_t NextMultiple(std::int64_t t, std::int64_t step) {
    // The result is strictly later than t: with step 10, both 20 and 29 give 30. This holds for t
    // of 0 or more, as division truncates toward zero.
    return (t / step + 1) * step;
}

}  // namespace

BenchScenario::BenchScenario() : i2c_(BuildI2c()), spi_(BuildSpi()), serial_(BuildSerial()) {}

std::uint64_t BenchScenario::Levels(std::int64_t t, std::int64_t) const {
    std::uint64_t w = 0;
    if (t % kAclkPeriod < kAclkPeriod / 2) w |= Bit(0);
    if (t % kBclkPeriod < kBclkPeriod / 2) w |= Bit(1);
    const std::uint64_t count = static_cast<std::uint64_t>(CounterAt(t));
    for (int k = 0; k < kByteBits; ++k) {
        // Counter bits sit on every second signal, so bit 3 is six above the lowest.
        if ((count >> k) & 1) w |= Bit(kSignalCounterLsb + 2 * k);
    }
    return w | i2c_.Levels(t) | spi_.Levels(t) | serial_.Levels(t);
}

std::int64_t BenchScenario::NextChange(std::int64_t t, std::int64_t) const {
    // BCLK and the counter are not queried, so their changes must fall on multiples of half an
    // ACLK period.
    std::int64_t next = NextMultiple(t, kAclkPeriod / 2);  // the fastest clock bounds everything else
    next = std::min(next, i2c_.NextChange(t));
    next = std::min(next, spi_.NextChange(t));
    next = std::min(next, serial_.NextChange(t));
    return next;
}

ClockTrain BenchScenario::ClockEdges(int source) const {
    return source == 0 ? ClockTrain{0, kAclkPeriod} : ClockTrain{0, kBclkPeriod};
}

SignalVolts BenchScenario::Volts(int signal) const {
    if (signal == kSignalSerial) return SignalVolts{-kSerialVolts, kSerialVolts};
    return SignalVolts{};
}

}  // namespace emulator
