// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument side of the command protocol: acknowledges, register bytes, status reply,
// memory byte order and the protocol violations the emulator records.
#include <gtest/gtest.h>

#include "BenchScenario.h"
#include "EmulatorHost.h"
#include "SampleStream.h"

namespace {

using namespace emutest;
using emulator::EmulatorOptions;

// The tests below build their backends from these options. With instant set, sending a frame moves
// the emulator's clock by nothing, and a read timeout passes in the emulator's own time, which
// UnknownOpcodeGetsNoReply measures.
EmulatorOptions Instant(const std::string& scenario = "bench") {
    EmulatorOptions o;
    o.scenario = scenario;
    o.instant = true;
    return o;
}

TEST(ProtocolTest, EveryCommandIsAcknowledgedWithItsOpcode) {
    EmulatorBackend emu(Instant());
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    // The order matters: the bracket opens first, because a register byte written outside an open
    // bracket is recorded as a violation and would fail the last check.
    for (std::uint8_t op :
         {emulator::kOpBracket, emulator::kOpWriteRegister, emulator::kOpStart, emulator::kOpArm}) {
        // The bracket opcode accepts only the open and close operands, so it gets kBracketOpen;
        // the other opcodes are sent with 0.
        const std::uint8_t operand = op == emulator::kOpBracket ? emulator::kBracketOpen : 0;
        EXPECT_TRUE(host.Acked(op, operand)) << int(op);
    }
    // Closes the bracket that the first pass of the loop opened.
    EXPECT_TRUE(host.Bracket(false));
    EXPECT_TRUE(emu.Violations().empty());
}

TEST(ProtocolTest, RegistersAreWrittenByteByByteLeastSignificantFirst) {
    EmulatorBackend emu(Instant());
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.Bracket(true));
    EXPECT_TRUE(emu.BracketOpen());
    // The 80 addresses are 16 registers of 5 bytes. The values run from 1 to 79 * 3 + 1 = 238, so
    // they fit a byte and all differ, and a byte stored in the wrong place shows up.
    for (int a = 0; a < 80; ++a) ASSERT_TRUE(host.WriteByte(a, static_cast<std::uint8_t>(a * 3 + 1)));
    ASSERT_TRUE(host.Bracket(false));
    EXPECT_FALSE(emu.BracketOpen());
    const auto regs = emu.Registers();
    for (int r = 0; r < 16; ++r) {
        std::uint64_t expected = 0;
        // Register r is built from addresses r * 5 to r * 5 + 4, lowest byte first. Register 1
        // takes addresses 5 to 9 with the values 0x10, 0x13, 0x16, 0x19 and 0x1C, which gives
        // 0x1C19161310.
        for (int b = 0; b < 5; ++b) expected |= std::uint64_t((r * 5 + b) * 3 + 1) << (8 * b);
        EXPECT_EQ(regs[r], expected) << r;
    }
    EXPECT_TRUE(emu.Violations().empty());
}

TEST(ProtocolTest, StatusReplyCarriesEchoLiveLevelsAndDoneByte) {
    EmulatorBackend emu(Instant());
    EmulatorHost host(emu);
    const int code = 100;  // a threshold of about 0.69 V
    // Both sides get the same code, which is why the expected levels further down use FromCodes
    // with that code twice.
    host.Configure({{7, EmulatorHost::RateRegister7(10, false, false, code, code)}, {15, Reg15(768, 2)}});
    ASSERT_TRUE(host.Open());
    host.Frame(emulator::kOpReadStatus);
    // One echo byte, five level bytes and the done byte make up the seven.
    const auto reply = host.ReadBytes(7);
    ASSERT_EQ(reply.size(), 7u);
    EXPECT_EQ(reply[0], 0xBB);
    EXPECT_NE(reply[6], 0) << "no capture has completed";
    std::uint64_t levels = 0;
    // Level bytes arrive least significant first: reply[1] holds signals 0 to 7, and reply[5]
    // starts at signal 32.
    for (int i = 0; i < 5; ++i) levels |= std::uint64_t{reply[1 + i]} << (8 * i);
    emulator::BenchScenario bench;
    const auto thr = emulator::InputThresholds::FromCodes(code, code, bench);
    // The expected levels are recomputed from a second scenario object at the emulator's present
    // time. This needs the levels to be the same at the reply and at this line, so nothing that
    // advances the clock may come between them.
    EXPECT_EQ(levels, thr.Apply(bench.Levels(emu.Clock().Now(), 1280)));
    EXPECT_EQ(levels & 1, 1u) << "ACLK is high at the start of each microsecond";
    EXPECT_TRUE(emu.Violations().empty());
}

TEST(ProtocolTest, ThresholdAboveTheSwingReadsLowAndBelowItReadsHigh) {
    EmulatorBackend emu(Instant());
    EmulatorHost host(emu);
    // Code 132 (raw setting -1 V) sets about 3.63 V on level A; code 0 about -8.5 V on level B.
    host.Configure({{7, EmulatorHost::RateRegister7(10, false, false, 132, 0)}, {15, Reg15(768, 2)}});
    ASSERT_TRUE(host.Open());
    const auto s = host.ReadStatus();
    // The two sides alternate, A on the even bits and B on the odd ones: ACLK is bit 0, BCLK bit
    // 1, A0 bit 2 and A15 bit 32.
    const std::uint64_t aSide = 0x155555555ull;  // ACLK and A0-A15
    const std::uint64_t bSide = 0x2AAAAAAAAull;  // BCLK and B0-B15
    EXPECT_EQ(s.levels & aSide, 0u);
    EXPECT_EQ(s.levels & bSide, bSide) << "even the RS-232 line's -6 V lies above -8.5 V";
    EXPECT_GT(emulator::ThresholdVolts(132), 3.3);
    // The voltages quoted in these tests fit a line of about 0.092 V per code starting at -8.5 V.
    // Code 94 then gives about 0.14 V, within the 0.1 V allowed around 0.2 V.
    EXPECT_NEAR(emulator::ThresholdVolts(94), 2.7 - 2.5, 0.1);
}

TEST(ProtocolTest, ViolationsAreRecorded) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can't capture anything and get the host and the
        // backend as arguments.
        void (*act)(EmulatorHost&, EmulatorBackend&);
        const char* text;
    };
    const Case cases[] = {
        {"short frame",
         [](EmulatorHost&, EmulatorBackend& e) {
             // This case goes past the host and opens the instrument itself, because it needs to
             // write a frame of the wrong length.
             probelink::UsbHandle h = 0;
             ASSERT_EQ(e.OpenByLocation(e.Location(0), &h), UsbStatus::Ok);
             const std::uint8_t f[7] = {0xBB};
             std::uint32_t w = 0;
             e.Write(h, f, 7, &w);
             e.Close(h);
         },
         "write of 7 bytes is not one 10-byte command frame"},
        {"unknown opcode", [](EmulatorHost& h, EmulatorBackend&) { h.Frame(0x55); }, "unknown opcode 0x55"},
        {"address above 79",
         [](EmulatorHost& h, EmulatorBackend&) {
             // The bracket is opened so that the address is the only thing wrong; the loop below
             // accepts exactly one violation.
             h.Bracket(true);
             h.WriteByte(80, 1);
             h.Bracket(false);
         },
         "register address 80 is above 79"},
        {"write outside a bracket", [](EmulatorHost& h, EmulatorBackend&) { h.WriteByte(3, 1); },
         "register byte 3 written outside an open bracket"},
        {"memory before capture", [](EmulatorHost& h, EmulatorBackend&) { h.ReadMemory(0); },
         "memory read before a capture completed"},
        {"bad bracket operand", [](EmulatorHost& h, EmulatorBackend&) { h.Acked(0xEE, 0x12); },
         "bracket operand 0x12 is neither open (0xFF) nor close (0x00)"},
        {"double open",
         [](EmulatorHost&, EmulatorBackend& e) {
             // The host already holds the instrument, so this second open is refused and h never
             // becomes a usable handle.
             probelink::UsbHandle h = 0;
             EXPECT_EQ(e.OpenByLocation(e.Location(0), &h), UsbStatus::DeviceNotOpened);
         },
         "open of an instrument that is already open"},
    };
    for (const Case& c : cases) {
        // A new backend for each case keeps one case's violations out of the next one's list.
        EmulatorBackend emu(Instant());
        EmulatorHost host(emu);
        // The short frame case opens the instrument on its own. Opening the host first would make
        // that a double open, with a violation of its own.
        if (std::string(c.what) != "short frame") {
            ASSERT_TRUE(host.Open());
        }
        c.act(host, emu);
        const auto v = emu.Violations();
        // Exactly one entry means that the fault was noticed and set off no further reports. The
        // assertion also stops the test before v[0] is read from an empty list.
        ASSERT_EQ(v.size(), 1u) << c.what;
        EXPECT_EQ(v[0], std::string("instrument 0: ") + c.text);
        emu.ClearViolations();
        EXPECT_TRUE(emu.Violations().empty());
    }
}

TEST(ProtocolTest, UnknownOpcodeGetsNoReply) {
    EmulatorBackend emu(Instant());
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    const auto before = emu.Clock().Now();
    host.Frame(0x42);
    EXPECT_TRUE(host.ReadBytes(1).empty());
    // The read waits out its whole timeout, and nothing else may move the clock. Multiplying
    // milliseconds by 1,000,000 gives the clock's nanoseconds, in 64 bits because of the cast.
    EXPECT_EQ(emu.Clock().Now() - before, std::int64_t{kReadTimeoutMs} * 1'000'000) << "virtual time only";
}

TEST(ProtocolTest, ListsInstrumentsAtDistinctLocations) {
    EmulatorOptions o = Instant();
    o.instruments = 3;
    EmulatorBackend emu(o);
    std::uint32_t loc[2] = {};
    int count = 0;
    // There is room for two of the three locations. That still counts as success, and the third is
    // fetched through Location(2) below.
    ASSERT_EQ(emu.ListLocations(loc, 2, &count), UsbStatus::Ok);
    EXPECT_EQ(count, 3) << "the count may exceed the room given";
    EXPECT_NE(loc[0], loc[1]);
    EXPECT_NE(emu.Location(2), loc[0]);
    EXPECT_NE(emu.Location(2), loc[1]);
    probelink::UsbHandle h = 0;
    EXPECT_EQ(emu.OpenByLocation(0x999999, &h), UsbStatus::DeviceNotFound);
}

TEST(ProtocolTest, EepromWordsEraseAndCalibration) {
    EmulatorOptions o = Instant();
    EmulatorBackend calibrated(o);  // the instrument as it comes
    // Cleared only after the first backend is built, so the two backends differ in this one
    // option.
    o.calibrated = false;
    EmulatorBackend erased(o);
    const std::uint16_t ideal[] = {1, 1700, 700, 1700, 700, 27};
    for (std::uint32_t w = 0; w < 6; ++w) {
        // EepromWord looks a word up by instrument number and needs no open handle, unlike ReadEE
        // and WriteEE below.
        EXPECT_EQ(erased.EepromWord(0, w), 0xFFFF);
        EXPECT_EQ(calibrated.EepromWord(0, w), ideal[w]);
    }
    // Words beyond the calibration read 0 here, not the 0xFFFF of an erased word.
    for (std::uint32_t w : {100u, 101u, 102u}) EXPECT_EQ(calibrated.EepromWord(0, w), 0);
    probelink::UsbHandle h = 0;
    ASSERT_EQ(calibrated.OpenByLocation(calibrated.Location(0), &h), UsbStatus::Ok);
    std::uint16_t v = 0;
    EXPECT_EQ(calibrated.WriteEE(h, 7, 0x1234), UsbStatus::Ok);
    EXPECT_EQ(calibrated.ReadEE(h, 7, &v), UsbStatus::Ok);
    EXPECT_EQ(v, 0x1234);
    // Word 128 is out of range and fails with its own status, while the handle stays usable for
    // the erase that follows.
    EXPECT_EQ(calibrated.ReadEE(h, 128, &v), UsbStatus::EepromFailed);
    EXPECT_EQ(calibrated.EraseEE(h), UsbStatus::Ok);
    // Word 0 held 1 before, so 0xFFFF shows that the erase also removes the calibration.
    EXPECT_EQ(calibrated.ReadEE(h, 0, &v), UsbStatus::Ok);
    EXPECT_EQ(v, 0xFFFF);
    calibrated.Close(h);
    // Closing ends the handle's validity; the old value is refused from then on.
    EXPECT_EQ(calibrated.ReadEE(h, 0, &v), UsbStatus::InvalidHandle);
}

}  // namespace
