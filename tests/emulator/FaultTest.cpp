// SPDX-License-Identifier: GPL-3.0-or-later
// Injected faults: unplug and replug, missing, short, stale and late replies.
#include <gtest/gtest.h>

#include "EmulatorHost.h"

namespace {

using namespace emutest;
using emulator::EmulatorOptions;

// Checks injected faults one command at a time, with EmulatorHost as the host. Faults are
// scheduled by the option string, by InjectFaults on a live backend, or by calls that affect the
// next reply. Instant() supplies options under which waits pass on the emulator's own clock, so
// timeouts are checked as exact differences of Clock().Now(). The timeout of 10000 ms becomes
// 10,000,000,000 ns here, which needs 64 bits.
constexpr std::int64_t kTimeoutNs = std::int64_t{kReadTimeoutMs} * 1'000'000;

// The comma is added only when extra is not empty, so no empty option follows "instant".
EmulatorOptions Instant(const std::string& extra = "") {
    EmulatorOptions o;
    std::string error;
    EXPECT_TRUE(EmulatorOptions::Parse("instant" + (extra.empty() ? "" : "," + extra), &o, &error)) << error;
    return o;
}

TEST(FaultTest, UnplugRefusesOpensAndKillsOpenHandles) {
    EmulatorBackend emu(Instant("calibrated"));
    EmulatorHost host(emu);
    // Leaves a non-zero register behind, so the zero read after the replug proves a reset.
    // Configure has closed its handle, and the one opened next is the one caught by the unplug.
    host.Configure({{7, 0x1234}});
    probelink::UsbHandle h = 0;
    ASSERT_EQ(emu.OpenByLocation(emu.Location(0), &h), UsbStatus::Ok);
    emu.Unplug();
    EXPECT_FALSE(emu.Plugged());
    int count = -1;
    std::uint32_t loc[16];
    ASSERT_EQ(emu.ListLocations(loc, 16, &count), UsbStatus::Ok);
    EXPECT_EQ(count, 0);
    std::uint8_t frame[10] = {0xBB};
    std::uint32_t n = 0;
    // Written directly, because host.Frame would assert that the write succeeds.
    EXPECT_EQ(emu.Write(h, frame, 10, &n), UsbStatus::IoError);
    EXPECT_EQ(emu.Read(h, frame, 1, &n), UsbStatus::IoError);
    EXPECT_EQ(emu.Close(h), UsbStatus::Ok);
    EXPECT_FALSE(host.Open());
    emu.Replug();
    ASSERT_EQ(emu.ListLocations(loc, 16, &count), UsbStatus::Ok);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(loc[0], EmulatorBackend::kFirstLocation) << "back at the same location";
    EXPECT_TRUE(host.Open());
    EXPECT_EQ(emu.Registers()[7], 0u) << "registers start from power-up";
    EXPECT_EQ(emu.EepromWord(0, 1), 1700) << "the EEPROM keeps its words";
}

TEST(FaultTest, ScheduledUnplugAndReplugAfterRefusedOpens) {
    EmulatorBackend emu(Instant("unplug=2,replug=3"));
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    EXPECT_TRUE(host.Bracket(true));
    host.Frame(emulator::kOpBracket, 0);  // the second command: the instrument vanishes
    std::uint8_t b = 0;
    std::uint32_t n = 0;
    probelink::UsbHandle dead = 1;
    EXPECT_EQ(emu.Read(dead, &b, 1, &n), UsbStatus::IoError);
    // Without this Close, Open() would find its old handle and return true without asking the
    // backend.
    host.Close();
    EXPECT_FALSE(host.Open());
    EXPECT_FALSE(host.Open());
    EXPECT_FALSE(host.Open());
    EXPECT_TRUE(host.Open()) << "back after three refused opens";
}

TEST(FaultTest, InjectedFaultsCountFromNow) {
    EmulatorBackend emu(Instant());
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    // Two commands pass before the fault is set. If dropack=2 counted from creation, its turn
    // would already be over.
    EXPECT_TRUE(host.Bracket(true));
    EXPECT_TRUE(host.Bracket(false));
    std::string error;
    ASSERT_TRUE(emu.InjectFaults("dropack=2", &error)) << error;
    EXPECT_TRUE(host.Bracket(true));
    EXPECT_FALSE(host.Bracket(false)) << "the second command from now";
    EXPECT_TRUE(host.Bracket(true));
    EXPECT_FALSE(emu.InjectFaults("dropack=0", &error));
    EXPECT_FALSE(error.empty());
}

TEST(FaultTest, DroppedReplyCostsOneVirtualTimeoutOnly) {
    EmulatorBackend emu(Instant());
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    emu.DropNextReply();
    const std::int64_t before = emu.Clock().Now();
    EXPECT_FALSE(host.Bracket(true));
    // Equality holds because only the read wait moves the clock: one full timeout, with no retry.
    EXPECT_EQ(emu.Clock().Now() - before, kTimeoutNs);
    EXPECT_TRUE(host.Bracket(false)) << "only the next command is affected";
}

TEST(FaultTest, CutStatusReplyIsShort) {
    // From no reply at all to one byte short of the full seven. The second read shows that the cut
    // applies once.
    for (std::uint32_t bytes : {0u, 3u, 6u}) {
        EmulatorBackend emu(Instant());
        EmulatorHost host(emu);
        ASSERT_TRUE(host.Open());
        emu.CutNextStatus(0, bytes);
        EXPECT_EQ(host.ReadStatus().size, bytes);
        EXPECT_EQ(host.ReadStatus().size, 7u);
    }
    EmulatorBackend emu(Instant("cutstatus=2"));
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    EXPECT_EQ(host.ReadStatus().size, 7u);
    EXPECT_EQ(host.ReadStatus().size, 3u);
}

TEST(FaultTest, StaleBytesComeBeforeTheBracketReply) {
    for (int count : {1, 2}) {
        EmulatorBackend emu(Instant());
        EmulatorHost host(emu);
        ASSERT_TRUE(host.Open());
        emu.StaleBeforeNextBracket(0, count, 0x5A);
        host.Frame(emulator::kOpBracket, emulator::kBracketOpen);
        // Reads the stale bytes and the echo together; for a count of 2 the stream is 5A 5A EE.
        auto reply = host.ReadBytes(static_cast<std::uint32_t>(count) + 1);
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(count), 0x5A);
        expected.push_back(0xEE);
        EXPECT_EQ(reply, expected);
        EXPECT_TRUE(host.Bracket(false));
    }
    // As an option, the number picks the bracket command, here the second, and a single zero byte
    // precedes its reply.
    EmulatorBackend emu(Instant("stale=2"));
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    EXPECT_TRUE(host.Bracket(true));
    host.Frame(emulator::kOpBracket, emulator::kBracketClose);
    EXPECT_EQ(host.ReadBytes(2), (std::vector<std::uint8_t>{0x00, 0xEE}));
}

TEST(FaultTest, DelayedReplyArrivesAfterTheReadTimeout) {
    EmulatorBackend emu(Instant());
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    emu.DelayNextReply();
    host.Frame(emulator::kOpStart);
    // The default delay outlasts the timeout, so this read comes back empty and the next one
    // collects the byte. A new command sent in between would find it ahead of its own reply.
    EXPECT_TRUE(host.ReadBytes(1).empty());
    EXPECT_EQ(host.ReadBytes(1), std::vector<std::uint8_t>{0xDD}) << "the late byte is still in the stream";
    emu.DelayNextReply(0, 3);  // 3 ms: within the timeout, so the read waits for it
    const std::int64_t before = emu.Clock().Now();
    EXPECT_TRUE(host.Acked(emulator::kOpArm));
    // The clock moves just to the arrival of the reply, 3 ms, and not to the end of the timeout.
    EXPECT_EQ(emu.Clock().Now() - before, 3'000'000);
}

TEST(FaultTest, ReadTimeoutOverride) {
    EmulatorBackend emu(Instant("readtimeout=5,dropack=1"));
    EmulatorHost host(emu);
    ASSERT_TRUE(host.Open());
    const std::int64_t before = emu.Clock().Now();
    EXPECT_FALSE(host.Bracket(true));
    // 5 ms from the option replaces the 10000 ms that Open() sets on the handle.
    EXPECT_EQ(emu.Clock().Now() - before, 5'000'000);
}

TEST(FaultTest, FaultsConcernOnlyTheirInstrument) {
    EmulatorOptions o = Instant();
    o.instruments = 2;
    EmulatorBackend emu(o);
    emu.Unplug(1);
    EmulatorHost first(emu, 0), second(emu, 1);
    EXPECT_TRUE(first.Open());
    EXPECT_FALSE(second.Open());
    int count = 0;
    std::uint32_t loc[16];
    emu.ListLocations(loc, 16, &count);
    ASSERT_EQ(count, 1);
    // The list closes up: instrument 0 is its only entry while instrument 1 is unplugged.
    EXPECT_EQ(loc[0], emu.Location(0));
}

}  // namespace
