// SPDX-License-Identifier: GPL-3.0-or-later
// The per-call frame, command frames, bracket and flush, byte for byte.
#include <gtest/gtest.h>

#include "probelink/ProbeLinkFixture.h"

namespace probelink::testing {
namespace {

using WireProtocolTest = ProbeLinkTest;

// Runs the LA calls against a scripted backend and compares what they send with expected text.
// Events() gives the traffic as three-byte hex strings, and this helper builds the expected list:
// an opening bracket, one "aa address value" entry per pair in the given order, and a closing
// bracket. What a call sends depends on the calls before it, because register bytes already
// acknowledged are not sent again. The tests therefore prepare the image first with
// FlushEverything or SearchLA, or clear the recorded traffic with ForgetTraffic between two calls.
std::vector<std::string> BracketedRegisterWrites(const std::vector<std::pair<int, int>>& bytes) {
    std::vector<std::string> out{"ee ff 00"};
    char text[16];
    for (auto [address, value] : bytes) {
        // Both numbers are printed as two hex digits, so the pair {37, 4} becomes "aa 25 04". The
        // addresses used here stay below 80, so the eight characters and the terminator fit in
        // text.
        std::snprintf(text, sizeof text, "aa %02x %02x", address, value);
        out.push_back(text);
    }
    out.push_back("ee 00 00");
    return out;
}

TEST_F(WireProtocolTest, FirstConfigurationAfterSearchSendsAllEightyBytesThenNone) {
    ASSERT_EQ(LASetSampleRate(0, 3, 0, 0), 1);
    // Rate 3: selectors 4 and 3 in register 7 bytes 2 and 3, clock mode 2 in register 15.
    std::vector<std::pair<int, int>> expected;
    // Five addresses make one register: 37 is 7 * 5 + 2 and 76 is 15 * 5 + 1.
    for (int address = 0; address < 80; ++address) {
        int value = 0;
        if (address == 37) value = 4;
        if (address == 38) value = 3;
        if (address == 76) value = 0x08;
        expected.emplace_back(address, value);
    }
    EXPECT_EQ(Events(), BracketedRegisterWrites(expected));
    // A transaction opens the device, closes it and opens it again before it sends. The comparison
    // stops after these five calls because the traffic itself follows them.
    const std::vector<std::string> frame{"open 1", "timeouts 10000 0", "close", "open 1", "timeouts 10000 0"};
    EXPECT_EQ(std::vector<std::string>(script->calls.begin(), script->calls.begin() + 5), frame);
    EXPECT_EQ(script->calls.back(), "close");
    EXPECT_EQ(script->openHandles, 0);

    ForgetTraffic();
    // The same settings again leave no register changed, so the bracket is sent with nothing
    // inside it.
    ASSERT_EQ(LASetSampleRate(0, 3, 0, 0), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"ee ff 00", "ee 00 00"}));
}

TEST_F(WireProtocolTest, EveryFrameIsTenBytesWithZeroTail) {
    ASSERT_EQ(LASetSampleRate(0, 3, 0, 0), 1);
    for (const Bytes& frame : script->writes) {
        ASSERT_EQ(frame.size(), 10u);
        for (int i = 3; i < 10; ++i) EXPECT_EQ(frame[i], 0);
    }
}

TEST_F(WireProtocolTest, ChangedFieldSendsOnlyItsRegister) {
    // Brings the image and the instrument into step first; otherwise registers still unsent would
    // go out with register 7.
    FlushEverything();
    ASSERT_EQ(LASetThresholdVolt(0, 2.5f, 2.5f), 1);
    // Register 7 only: addresses 35..39; codes 94 in bytes 0 and 1.
    EXPECT_EQ(Events(), BracketedRegisterWrites({{35, 94}, {36, 94}, {37, 0}, {38, 0}, {39, 0}}));
}

struct BracketCase {
    const char* name;
    Bytes reply;
    bool accepted;
};

class BracketReplyTest : public ProbeLinkTest, public ::testing::WithParamInterface<BracketCase> {};

TEST_P(BracketReplyTest, OneStaleByteIsTolerated) {
    FlushEverything();
    bool first = true;
    const Bytes reply = GetParam().reply;
    // The first bracket frame gets the reply under test. Later frames, the closing bracket among
    // them, get the normal echo, so a failure can come from the opening bracket alone.
    script->responder = [&first, reply](const Bytes& frame) {
        if (frame[0] == 0xEE && first) {
            first = false;
            return reply;
        }
        return EchoAcknowledge(frame);
    };
    const std::uint64_t result = LASetPreTrigger(0, 25);
    if (GetParam().accepted) {
        // 768 is three quarters of 1024, for the argument 25; the mask keeps the low ten bits of
        // the result.
        EXPECT_EQ(result & 0x3FF, 768u);
        EXPECT_EQ(Events().back(), "ee 00 00");
    } else {
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(Events(), (std::vector<std::string>{"ee ff 00"}));  // nothing after the failed bracket
    }
    EXPECT_EQ(script->openHandles, 0);
}

// In these cases a wrong first byte is forgiven when two more bytes follow and the last of them is
// 0xEE. The names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Replies, BracketReplyTest,
                         ::testing::Values(BracketCase{"echo", {0xEE}, true},
                                           BracketCase{"stray_then_echo", {0x00, 0x11, 0xEE}, true},
                                           BracketCase{"stray_echo_stray", {0x00, 0xEE, 0x11}, false},
                                           BracketCase{"two_stray", {0x55, 0x66, 0x77}, false},
                                           BracketCase{"short_retry", {0x00, 0x11}, false},
                                           BracketCase{"silent", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A register whose acknowledge failed may not have reached the instrument: the next
// configuration sends it again, and only it.
TEST_F(WireProtocolTest, FailedAcknowledgeLeavesItsRegisterForTheNextFlush) {
    // 5 and 9 are the first and last byte of register 1, and 79 is the last byte of register 15
    // and of the whole table.
    for (int failedAddress : {5, 9, 79}) {
        ASSERT_EQ(SearchLA(nullptr, nullptr), 1);
        ForgetTraffic();
        bool refused = false;
        script->responder = [&refused, failedAddress](const Bytes& frame) {
            // Refuses the address once, so the resend in the next call can succeed.
            if (frame[0] == 0xAA && frame[1] == failedAddress && !refused) {
                refused = true;
                return Bytes{0x00};
            }
            return EchoAcknowledge(frame);
        };
        EXPECT_EQ(LASetSampleRate(0, 3, 0, 0), 0);
        // The flush went on to the end; no bracket close after the failure.
        EXPECT_EQ(RegisterWrites(script->writes).size(), 80u);
        EXPECT_EQ(Events().back(), "aa 4f 00");
        ForgetTraffic();
        EXPECT_EQ(LASetSampleRate(0, 3, 0, 0), 1);
        const int reg = failedAddress / 5;
        std::vector<std::pair<int, int>> resent;
        // The expected values come from the image, since register 15 holds a nonzero byte: a
        // failure at 79 resends 75 to 79.
        for (int a = 5 * reg; a < 5 * reg + 5; ++a) resent.emplace_back(a, State().image.Byte(a));
        EXPECT_EQ(Events(), BracketedRegisterWrites(resent)) << failedAddress;
        ForgetTraffic();
        EXPECT_EQ(LASetSampleRate(0, 3, 0, 0), 1);
        EXPECT_EQ(Events(), (std::vector<std::string>{"ee ff 00", "ee 00 00"}));
    }
}

TEST_F(WireProtocolTest, FailedOpenSendsNothingAndKeepsTheImage) {
    script->failAllOpens = true;
    const std::uint64_t before = State().image.Get(kRegInstrument);
    EXPECT_EQ(LASetSampleRate(0, 5, 0, 0), 0);
    EXPECT_EQ(LASetThresholdVolt(0, 1.0f, 1.0f), 0);
    EXPECT_EQ(LASetPreTrigger(0, 10), 0u);
    EXPECT_EQ(LATrigPre(0, 0, 0, 0, 10, 50.0), 0);
    // Both outputs start at 7, a value that shows whether the failed read wrote to them.
    std::uint64_t value = 7;
    std::int32_t done = 7;
    EXPECT_EQ(LAReadLogic(0, &value, &done), 0);
    EXPECT_EQ(LATrigLast(0, nullptr), 0);
    EXPECT_TRUE(script->writes.empty());
    EXPECT_EQ(State().image.Get(kRegInstrument), before);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(done, 7);
}

TEST_F(WireProtocolTest, FailedReopenFailsTheTransaction) {
    int opens = 0;
    // The second open of the transaction fails: nothing can be sent.
    struct Counting : ScriptedBackend {
        using ScriptedBackend::ScriptedBackend;
        // Points to the test's own counter, which must be set before the backend is moved into
        // InstallBackend.
        int* opens = nullptr;
        UsbStatus OpenByLocation(std::uint32_t location, UsbHandle* handle) override {
            if (++*opens == 2) return UsbStatus::DeviceNotOpened;
            return ScriptedBackend::OpenByLocation(location, handle);
        }
    };
    auto backend = std::make_unique<Counting>(script);
    backend->opens = &opens;
    InstallBackend(std::move(backend));
    EXPECT_EQ(LASetSampleRate(0, 3, 0, 0), 0);
    EXPECT_TRUE(script->writes.empty());
    EXPECT_EQ(script->openHandles, 0);
}

TEST_F(WireProtocolTest, IndexOutsideTheTableOpensNothing) {
    for (std::int32_t index : {-1, 1, 16, 1000}) {
        EXPECT_EQ(LACheck(index), 0) << index;
        // The leading :: is needed because plain Test inside a fixture names the gtest base class.
        EXPECT_EQ(::Test(index), 0) << index;
        EXPECT_EQ(LASetSampleRate(index, 0, 0, 0), 0) << index;
    }
    EXPECT_TRUE(script->calls.empty());
}

TEST_F(WireProtocolTest, CheckOpensAndClosesWithoutTraffic) {
    EXPECT_EQ(LACheck(0), 1);
    EXPECT_EQ(::Test(0), 1);
    EXPECT_EQ(script->calls, (std::vector<std::string>{"open 1", "timeouts 10000 0", "close", "open 1",
                                                       "timeouts 10000 0", "close"}));
    // 1 is the location seen in "open 1", not the table index, which is 0.
    script->unopenable.insert(1);
    EXPECT_EQ(LACheck(0), 0);
    EXPECT_EQ(::Test(0), 0);
}

}  // namespace
}  // namespace probelink::testing
