// SPDX-License-Identifier: GPL-3.0-or-later
// Scenario "bench": a test bench of clocks, a counter and I2C, SPI and RS232 traffic.
#pragma once

#include <cstdint>

#include "PeriodicPattern.h"
#include "Scenario.h"

namespace emulator {

// Signal bits (bit 2 + 2k = Ak, bit 3 + 2k = Bk):
//   ACLK (bit 0)   1 MHz square wave, high for the first half of each microsecond
//   BCLK (bit 1)   100 kHz square wave, high for the first 5 us of each 10 us
//   A8-A15         8-bit counter (A8 least significant), value floor(t / 10 us) mod 256
//   A0 SCL, A1 SDA I2C at 100 kHz every 2 ms: write 0x12 0x34 to 0x50, repeated START,
//                  read 0x56 from 0x50 (NACK), STOP
//   A2 SCLK, A3 CS, A4 MOSI, A5 MISO
//                  SPI mode 0 at 1 MHz, MSB first: one 8-bit frame every 20 us; frame f
//                  sends MOSI f mod 256 and MISO 255 - (f mod 256)
//   B0             RS232 9600 baud, 8 data bits, odd parity, 1 stop bit, one character
//                  every 2 ms cycling through "Korvix\r\n"; RS-232 line levels (mark -6 V,
//                  space +6 V), so idle reads 0 and a start bit reads 1
class BenchScenario : public Scenario {
  public:
    static constexpr std::int64_t kAclkPeriod = 1000;
    static constexpr std::int64_t kBclkPeriod = 10000;
    static constexpr std::int64_t kCounterStep = 10000;
    static constexpr std::int64_t kI2cPeriod = 2'000'000;
    static constexpr std::int64_t kI2cStart = 100'000;    // START offset in each period
    static constexpr std::int64_t kI2cQuarterBit = 2500;  // 100 kHz: 10 us per bit
    static constexpr std::uint8_t kI2cAddress = 0x50;
    static constexpr std::uint8_t kI2cWrite0 = 0x12;
    static constexpr std::uint8_t kI2cWrite1 = 0x34;
    static constexpr std::uint8_t kI2cReadBack = 0x56;
    static constexpr std::int64_t kSpiFramePeriod = 20'000;
    static constexpr std::int64_t kSpiSelectOffset = 1000;  // CS falls 1 us into each frame slot
    static constexpr std::int64_t kSpiHalfClock = 500;      // 1 MHz
    static constexpr std::int64_t kSerialPeriod = 2'000'000;
    static constexpr std::int64_t kSerialStart = 500'000;  // start bit offset in each period
    static constexpr std::int64_t kBaud = 9600;
    static constexpr double kSerialVolts = 6.0;

    static constexpr int kSignalScl = 2;
    static constexpr int kSignalSda = 4;
    static constexpr int kSignalSclk = 6;
    static constexpr int kSignalCs = 8;
    static constexpr int kSignalMosi = 10;
    static constexpr int kSignalMiso = 12;
    static constexpr int kSignalCounterLsb = 18;  // A8
    static constexpr int kSignalSerial = 3;       // B0

    static const char* SerialText() { return "Korvix\r\n"; }

    BenchScenario();
    std::string Name() const override { return "bench"; }
    std::uint64_t Levels(std::int64_t t, std::int64_t stepNs) const override;
    std::int64_t NextChange(std::int64_t t, std::int64_t stepNs) const override;
    ClockTrain ClockEdges(int source) const override;
    SignalVolts Volts(int signal) const override;

    // The A8-A15 counter value at time t.
    static int CounterAt(std::int64_t t) { return static_cast<int>((t / kCounterStep) % 256); }

  private:
    PeriodicPattern i2c_;
    PeriodicPattern spi_;
    PeriodicPattern serial_;
};

}  // namespace emulator
