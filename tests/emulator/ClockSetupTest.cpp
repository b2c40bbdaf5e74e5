// SPDX-License-Identifier: GPL-3.0-or-later
// Rate selectors and clock mode mapped back to the rate, external clock and byte order.
#include <gtest/gtest.h>

#include "ClockSetup.h"
#include "EmulatorHost.h"

namespace {

using emulator::ClockSetup;
using emulator::RegisterFile;
using emutest::EmulatorHost;

// Builds register images from chosen rate selectors and clock modes and checks that
// ClockSetup::FromRegisters recovers the rate, compression, external source and byte order. The
// valid images come from EmulatorHost's static helpers, so encoding and decoding are checked
// against each other. Programmed() writes only registers 7 and 15, five bytes each with the low
// byte first, and puts the mode at bit 10 of register 15.
RegisterFile Programmed(std::uint64_t reg7, int mode) {
    RegisterFile regs;
    for (int b = 0; b < 5; ++b) {
        regs.WriteByte(7 * 5 + b, static_cast<std::uint8_t>(reg7 >> (8 * b)));
        regs.WriteByte(15 * 5 + b, static_cast<std::uint8_t>((std::uint64_t(mode) << 10) >> (8 * b)));
    }
    return regs;
}

TEST(ClockSetupTest, EveryProgrammedRateMapsBack) {
    for (const bool compress : {false, true}) {
        const struct { bool compress; } c{compress};
        for (int rate = 0; rate < emulator::kRateCount; ++rate) {
            const auto setup =
                ClockSetup::FromRegisters(Programmed(EmulatorHost::RateRegister7(rate, c.compress, false),
                                                     EmulatorHost::ClockMode(rate, c.compress, false)));
            EXPECT_TRUE(setup.valid) << rate << " " << setup.problem;
            EXPECT_EQ(setup.rateIndex, rate);
            EXPECT_EQ(setup.compressed, c.compress);
            EXPECT_FALSE(setup.external);
            EXPECT_EQ(setup.order, EmulatorHost::Order(rate, c.compress)) << rate;
            EXPECT_EQ(setup.periodNs, emulator::RatePeriodNs(rate));
        }
    }
    // Fixed numbers near both ends of the table: the loop only compares the decoder with
    // RatePeriodNs itself, so a wrong table entry would pass there.
    EXPECT_EQ(emulator::RatePeriodNs(2), 5);
    EXPECT_EQ(emulator::RatePeriodNs(17), 163840);
}

TEST(ClockSetupTest, ExternalClockKeepsTheOrderOpen) {
    for (int source : {0, 1}) {
        const auto setup =
            ClockSetup::FromRegisters(Programmed(EmulatorHost::RateRegister7(source, false, true), 2));
        EXPECT_TRUE(setup.valid);
        EXPECT_TRUE(setup.external);
        EXPECT_EQ(setup.source, source);
        EXPECT_EQ(setup.order, -1);
    }
}

TEST(ClockSetupTest, SelectorsThatNameNoRateAreReported) {
    const struct {
        int s1, s2, mode;
    } cases[] = {{3, 3, 2}, {5, 3, 2}, {1, 1, 1}, {4, 3, 0}, {30, 30, 0}, {3, 2, 3}, {19, 20, 2}};
    // The selectors go to bits 16 and 24. The pair 4 and 3 would be rate 3 in mode 2, but mode 0
    // needs two equal selectors, so the same pair is refused there.
    for (const auto& c : cases) {
        const auto setup = ClockSetup::FromRegisters(
            Programmed((std::uint64_t(c.s1) << 16) | (std::uint64_t(c.s2) << 24), c.mode));
        EXPECT_FALSE(setup.valid) << c.s1 << "/" << c.s2 << " mode " << c.mode;
        EXPECT_NE(setup.problem.find("name no sample rate"), std::string::npos);
    }
}

}  // namespace
