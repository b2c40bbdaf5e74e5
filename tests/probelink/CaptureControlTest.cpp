// SPDX-License-Identifier: GPL-3.0-or-later
// Sample rate, thresholds, pre-trigger, arm orders, poll, memory read and unpack.
#include <gtest/gtest.h>

#include "CaptureControl.h"
#include "probelink/ProbeLinkFixture.h"

namespace probelink::testing {
namespace {

using CaptureControlTest = ProbeLinkTest;

struct RateCase {
    int rate, compress, external;
    std::uint64_t selector1, selector2, clockMode;
    int flag;  // -1: unchanged
};

class SampleRateTest : public ProbeLinkTest, public ::testing::WithParamInterface<RateCase> {};

// Runs each case after both flag values, because an external clock must leave the flag as it was
// and a single start could hide a write.
TEST_P(SampleRateTest, ProgramsSelectorsModeAndOrderFlag) {
    const RateCase& c = GetParam();
    for (int previousRate : {0, 1}) {  // rate 0 leaves the flag 1, rate 1 leaves it 0
        ASSERT_EQ(LASetSampleRate(0, previousRate, 0, 0), 1);
        // Read back after the first call, as the value to expect when the case says unchanged.
        const int previousFlag = State().interleaveOrder;
        ASSERT_EQ(LASetSampleRate(0, c.rate, c.compress, c.external), 1);
        const RegisterImage& image = State().image;
        EXPECT_EQ(image.GetField(kRegInstrument, kRateSelector1), c.selector1);
        EXPECT_EQ(image.GetField(kRegInstrument, kRateSelector2), c.selector2);
        EXPECT_EQ(image.GetField(kRegControl, kClockMode), c.clockMode);
        EXPECT_EQ(State().interleaveOrder, c.flag < 0 ? previousFlag : c.flag);
    }
}

// From rate 2 up the internal selectors are rate + 1 and rate, as 17 gives 18 and 17; rate 1 gives
// 1 and 0. In the last case 0x103 counts as 3 and both 0x100 values as 0, hence 4 and 3 with the
// internal clock.
INSTANTIATE_TEST_SUITE_P(Cases, SampleRateTest,
                         ::testing::Values(RateCase{0, 0, 0, 0, 0, 1, 1}, RateCase{1, 0, 0, 1, 0, 2, 0},
                                           RateCase{2, 0, 0, 3, 2, 2, 0}, RateCase{17, 0, 0, 18, 17, 2, 0},
                                           RateCase{1, 0, 1, 20, 20, 2, -1},  // external BCLK
                                           RateCase{0, 0, 1, 19, 19, 2, -1},  // external ACLK
                                           RateCase{1, 1, 1, 20, 20, 2, -1},  // external wins over compress
                                           RateCase{5, 1, 0, 5, 5, 0, 1},     // compressed
                                           RateCase{0x103, 0x100, 0x100, 4, 3, 2,
                                                    0}));  // only the low 8 bits count

// A register takes five byte addresses from five times its number, lowest byte first: register 7
// starts at 35 (0x23), register 15 at 75 (0x4b). Byte 1 of register 15 is 0x02 from post 512 plus
// 0x08 from clock mode 2, together 0x0a.
TEST_F(CaptureControlTest, RateSendsExactRegisterBytes) {
    FlushEverything();
    ASSERT_EQ(LASetSampleRate(0, 17, 0, 0), 1);
    // Register 7 carries selectors 18/17; register 15 keeps post 512 (0x200) with clock mode 2.
    EXPECT_EQ(Events(), (std::vector<std::string>{"ee ff 00", "aa 23 00", "aa 24 00", "aa 25 12", "aa 26 11",
                                                  "aa 27 00", "aa 4b 00", "aa 4c 0a", "aa 4d 00", "aa 4e 00",
                                                  "aa 4f 00", "ee 00 00"}));
}

struct ThresholdCase {
    float volts;
    std::uint64_t code;
};

class ThresholdTest : public ProbeLinkTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Sets one threshold at a time with the other at 1.0 V, code 110, then swaps them, so a code
// landing in the wrong byte shows up.
TEST_P(ThresholdTest, CodeGoesToItsByteAndLeavesTheRest) {
    TriggerSetting none{};
    ASSERT_EQ(LASetTrigger(0, 2, &none, &none, 0), 1);  // sets register 7 bits 32 and 33
    ASSERT_EQ(LASetSampleRate(0, 4, 0, 0), 1);
    // Everything above the two threshold bytes, to be compared once both calls are done.
    const std::uint64_t upper = State().image.Get(kRegInstrument) & ~0xFFFFull;
    ASSERT_EQ(LASetThresholdVolt(0, GetParam().volts, 1.0f), 1);
    EXPECT_EQ(State().image.GetField(kRegInstrument, kThresholdA), GetParam().code);
    EXPECT_EQ(State().image.GetField(kRegInstrument, kThresholdB), 110u);
    ASSERT_EQ(LASetThresholdVolt(0, 1.0f, GetParam().volts), 1);
    EXPECT_EQ(State().image.GetField(kRegInstrument, kThresholdA), 110u);
    EXPECT_EQ(State().image.GetField(kRegInstrument, kThresholdB), GetParam().code);
    EXPECT_EQ(State().image.Get(kRegInstrument) & ~0xFFFFull, upper);
    EXPECT_EQ(State().image.GetField(kRegInstrument, kUnitEnables), 3u);
}

// Codes fall by about 11 for each volt. At 20 V the result is -95, and its low 8 bits are 256 - 95
// = 161.
INSTANTIATE_TEST_SUITE_P(Volts, ThresholdTest,
                         ::testing::Values(ThresholdCase{2.5f, 94}, ThresholdCase{-1.0f, 132},
                                           ThresholdCase{0.7f, 114}, ThresholdCase{0.0f, 121},
                                           ThresholdCase{20.0f, 161}));  // -95 keeps its low 8 bits

// Converting NaN, infinity or a float beyond the integer's range is undefined in C++, so these
// must be caught before the conversion.
TEST(ThresholdCodeTest, UnrepresentableVoltsGiveCodeZeroInsteadOfOverflow) {
    EXPECT_EQ(ThresholdCode(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(ThresholdCode(std::numeric_limits<float>::infinity()), 0u);
    EXPECT_EQ(ThresholdCode(3.0e38f), 0u);
}

struct PreTriggerCase {
    int percent;
    std::uint64_t post;
    int triggerSample;
};

class PreTriggerTest : public ProbeLinkTest, public ::testing::WithParamInterface<PreTriggerCase> {};

TEST_P(PreTriggerTest, PostPairsAndTriggerPosition) {
    // Gives the clock mode a value other than zero, so the last check can tell whether the call
    // kept it.
    ASSERT_EQ(LASetSampleRate(0, 4, 0, 0), 1);
    const std::uint64_t result = LASetPreTrigger(0, GetParam().percent);
    EXPECT_EQ(result, State().image.Get(kRegControl));
    EXPECT_EQ(result & 0x3FF, GetParam().post);
    // The memory holds 1024 pairs of samples. At 25 % post is 768, leaving 256 pairs, so the
    // trigger stands at sample 512.
    EXPECT_EQ((1024 - static_cast<int>(result & 0x3FF)) * 2, GetParam().triggerSample);
    EXPECT_EQ(State().image.GetField(kRegControl, kClockMode), 2u);  // the rest of register 15 stays
}

// At 1 %, 1024 * 0.99 = 1013.76 is floored to 1013. At 101 % the result is -10.24, floored to -11,
// and modulo 1024 again 1013. At 0 % the full 1024 wraps to 0, the same as 100 %. 0x132 counts as
// its low byte, 50.
INSTANTIATE_TEST_SUITE_P(Percent, PreTriggerTest,
                         ::testing::Values(PreTriggerCase{25, 768, 512}, PreTriggerCase{50, 512, 1024},
                                           PreTriggerCase{1, 1013, 22}, PreTriggerCase{100, 0, 2048},
                                           // outside the program's 1..100: floors, then modulo 1024
                                           PreTriggerCase{0, 0, 2048}, PreTriggerCase{101, 1013, 22},
                                           PreTriggerCase{255, 460, 1128}, PreTriggerCase{0x132, 512, 1024}));

TEST_F(CaptureControlTest, PreTriggerFailureReturnsZero) {
    // Answers the bracket frames with a wrong byte and every other frame properly, so the bracket
    // alone makes the call fail.
    script->responder = [](const Bytes& frame) {
        return frame[0] == 0xEE ? Bytes{0x01} : EchoAcknowledge(frame);
    };
    EXPECT_EQ(LASetPreTrigger(0, 25), 0u);
}

struct ArmCase {
    const char* name;
    // Without waiting, forceUnit picks the unit whose force bit is set. With waiting, both units'
    // bits are cleared whatever it says, and runAfterArm decides where the run bit goes.
    int forceUnit, waitForTrigger, runAfterArm;
    std::vector<std::string> events;
};

class ArmTest : public ProbeLinkTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(ArmTest, StartAndArmOrder) {
    const ArmCase& c = GetParam();
    // 50 % at 10 us: (1024 + 1) * 10000 ns = 10.25 ms, plus 1 ms.
    ASSERT_EQ(LATrigPre(0, c.forceUnit, c.waitForTrigger, c.runAfterArm, 10000, 50.0), 1);
    // No closing ee 00 00 is among the frames: the bracket stays open after arming, and LATrigLast
    // sends the close.
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(script->openHandles, 0);
    EXPECT_EQ(script->calls.back(), "close");
}

// The force bit sits in byte 4 of register 2 for the first unit, address 14 (0x0e), and eight
// registers further for the second, 54 (0x36). The wait stands between dd and f0 in every order.
// Only wait_run_after_arm moves the run frame aa 4c 10 behind f0; auto_force_b shows the option
// has no effect without waiting.
INSTANTIATE_TEST_SUITE_P(
    Orders, ArmTest,
    ::testing::Values(
        ArmCase{"auto_force_a",
                0,
                0,
                0,
                {"ee ff 00", "aa 4c 10", "dd 00 00", "aa 0e 04", "sleep 11", "f0 00 00"}},
        ArmCase{"auto_force_b",
                1,
                0,
                1,
                {"ee ff 00", "aa 4c 10", "dd 00 00", "aa 36 04", "sleep 11", "f0 00 00"}},
        ArmCase{"wait_run_first",
                0,
                1,
                0,
                {"ee ff 00", "aa 0e 00", "aa 36 00", "aa 4c 10", "dd 00 00", "sleep 11", "f0 00 00"}},
        ArmCase{"wait_run_after_arm",
                1,
                1,
                1,
                {"ee ff 00", "aa 0e 00", "aa 36 00", "dd 00 00", "sleep 11", "f0 00 00", "aa 4c 10"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureControlTest, ForceBitStaysUntilTheNextWaitingArm) {
    ASSERT_EQ(LATrigPre(0, 1, 0, 0, 0, 50.0), 1);
    EXPECT_EQ(State().image.GetField(kUnitRegisterStride + kUnitDataMax, kForceBit), 1u);
    // Names unit 0, yet the bit left in unit 1 must go too, or that unit would still be forced
    // while waiting for the trigger.
    ASSERT_EQ(LATrigPre(0, 0, 1, 0, 0, 50.0), 1);
    EXPECT_EQ(State().image.GetField(kUnitDataMax, kForceBit), 0u);
    EXPECT_EQ(State().image.GetField(kUnitRegisterStride + kUnitDataMax, kForceBit), 0u);
}

// With no replies at all, arming still returns 1; LATrigLast is stricter and fails without its
// acknowledge.
TEST_F(CaptureControlTest, ArmIgnoresMissingAcknowledges) {
    script->responder = nullptr;
    EXPECT_EQ(LATrigPre(0, 0, 1, 0, 10, 10.0), 1);
    EXPECT_EQ(script->openHandles, 0);
}

struct FillCase {
    double percent;
    std::uint32_t periodNs;
    std::uint32_t waitMs;
};

class FillWaitTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillWaitTest, TimeToRecordThePreTriggerPlusOneMs) {
    EXPECT_EQ(FillWaitMs(GetParam().percent, GetParam().periodNs), GetParam().waitMs);
}

// 100 % at 166667 ns is 2049 * 166667 ns = 341.5 ms, plus 1 ms, cut to 342. Percentages far out of
// range end at the limits of the 32-bit result instead of overflowing.
INSTANTIATE_TEST_SUITE_P(Cases, FillWaitTest,
                         ::testing::Values(FillCase{50, 0, 1}, FillCase{100, 0, 1}, FillCase{0, 0, 1},
                                           FillCase{50, 10000, 11}, FillCase{100, 166667, 342},
                                           FillCase{25, 2, 1}, FillCase{1e300, 1000, 4294967295u},
                                           FillCase{-1e300, 1000, 0}));

struct PollCase {
    const char* name;
    Bytes reply;
    // 1 for a good reply, 0 for a wrong echo byte, 2 when fewer than seven bytes came.
    int result;
    std::uint64_t value;
    int done;
};

class PollTest : public ProbeLinkTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollTest, StatusReply) {
    const PollCase& c = GetParam();
    // Turns automatic answers off, so the queued reply is the only thing the poll can read.
    script->responder = nullptr;
    if (!c.reply.empty()) script->QueueReply(c.reply);
    // Marker values: with result 2 both outputs must still hold them.
    std::uint64_t value = 0x77;
    std::int32_t done = 7;
    EXPECT_EQ(LAReadLogic(0, &value, &done), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(Events(), (std::vector<std::string>{"bb 00 00"}));
    // One read asks for the whole reply: the echo, five value bytes and the status byte.
    EXPECT_EQ(script->Count("read 7"), 1);
    EXPECT_EQ(script->openHandles, 0);
}

// The value comes lowest byte first, and a last byte of 0 means done. A wrong echo still fills
// both outputs although the result is 0, so callers must check the result before using them.
INSTANTIATE_TEST_SUITE_P(
    Replies, PollTest,
    ::testing::Values(PollCase{"done", {0xBB, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00}, 1, 0x0504030201ull, 1},
                      PollCase{"waiting", {0xBB, 0xFF, 0, 0, 0, 0x80, 0x01}, 1, 0x80000000FFull, 0},
                      PollCase{"bad_echo", {0xBA, 0x01, 0, 0, 0, 0, 0x00}, 0, 1, 1},
                      PollCase{"short", {0xBB, 0x01, 0x02, 0x03, 0x04, 0x05}, 2, 0x77, 7},
                      PollCase{"silent", {}, 2, 0x77, 7}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnpackCase {
    int flag;
    std::uint64_t first, second;
};

class UnpackTest : public ::testing::TestWithParam<UnpackCase> {};

// Flag 1 makes the first word from bytes 0, 2, 4, 6 and 8 of the block; flag 0 makes it from the
// odd bytes.
TEST_P(UnpackTest, OrderFlagPicksWhichBytesMakeTheFirstWord) {
    const std::uint8_t block[10] = {0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0};
    std::uint64_t first = 0, second = 0;
    UnpackBlock(block, GetParam().flag, &first, &second);
    EXPECT_EQ(first, GetParam().first);
    EXPECT_EQ(second, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Flags, UnpackTest, ::testing::Values(UnpackCase{0, 2, 1}, UnpackCase{1, 1, 2}));

TEST(UnpackBlockTest, FortyBitWordsLeastSignificantByteFirst) {
    // The last byte of each word has its top bit set, which would show a word cut to 32 bits or a
    // byte taken as signed.
    const std::uint8_t block[10] = {0x11, 0xA1, 0x22, 0xA2, 0x33, 0xA3, 0x44, 0xA4, 0xFF, 0xA5};
    std::uint64_t first = 0, second = 0;
    UnpackBlock(block, 1, &first, &second);
    EXPECT_EQ(first, 0xFF44332211ull);
    EXPECT_EQ(second, 0xA5A4A3A2A1ull);
}

// A memory dump whose block b carries the words 2b and 2b + 1 (flag 1 order).
Bytes CountingDump() {
    Bytes dump;
    for (int b = 0; b < 1024; ++b) {
        // Block 300 holds 600 (0x258) and 601 (0x259), so its bytes begin 58 59 02 02 and the rest
        // are zero.
        const std::uint64_t even = 2 * b, odd = 2 * b + 1;
        for (int i = 0; i < 5; ++i) {
            dump.push_back(static_cast<std::uint8_t>(even >> (8 * i)));
            dump.push_back(static_cast<std::uint8_t>(odd >> (8 * i)));
        }
    }
    return dump;
}

struct MemoryCase {
    int rate;
    bool swapped;
};

class ReadMemoryTest : public ProbeLinkTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(ReadMemoryTest, ReadsAllBlocksThenClosesTheBracket) {
    ASSERT_EQ(LASetSampleRate(0, GetParam().rate, 0, 0), 1);
    // Leaves only the frames of the memory read to compare.
    ForgetTraffic();
    const Bytes dump = CountingDump();
    // Holds the dump by reference, so the dump must live until the read has finished.
    script->responder = [&dump](const Bytes& frame) {
        return frame[0] == 0xCC ? dump : EchoAcknowledge(frame);
    };
    std::vector<std::uint64_t> samples(2048, 0xABCD);
    ASSERT_EQ(LATrigLast(0, samples.data()), 1);
    for (int i = 0; i < 2048; ++i) {
        // i ^ 1 swaps neighbours: sample 0 holds 1, sample 1 holds 0, sample 2 holds 3.
        const std::uint64_t expected = GetParam().swapped ? (i ^ 1) : i;
        ASSERT_EQ(samples[i], expected) << i;
    }
    // Register 15 byte 1 with clock mode 2 and the run bit clear, the read command, the bracket.
    const std::string modeByte = GetParam().rate == 0 ? "aa 4c 04" : "aa 4c 08";
    EXPECT_EQ(Events(), (std::vector<std::string>{modeByte, "cc 00 00", "sleep 35", "ee 00 00"}));
    EXPECT_EQ(script->Count("read 10"), 1024);
    EXPECT_EQ(script->openHandles, 0);
}

// Rate 0 sets the order flag to 1 and keeps the words in place; rate 3 sets it to 0 and swaps each
// pair.
INSTANTIATE_TEST_SUITE_P(Orders, ReadMemoryTest,
                         ::testing::Values(MemoryCase{0, false}, MemoryCase{3, true}));

TEST_F(CaptureControlTest, ShortBlockReadsMissingBytesAsZero) {
    ASSERT_EQ(LASetSampleRate(0, 0, 0, 0), 1);  // flag 1
    ForgetTraffic();
    // Only the bracket is answered automatically; the acknowledge and the blocks come from the
    // queue, so they must be queued in the order in which they are read.
    script->responder = [](const Bytes& frame) { return frame[0] == 0xEE ? Bytes{0xEE} : Bytes{}; };
    script->QueueReply({0xAA});           // the run-bit acknowledge
    script->QueueReply(Bytes(10, 0xFF));  // block 0 whole
    script->QueueReply(Bytes(5, 0xFF));   // block 1 only five bytes
    // Blocks after the short one must still land in their own places, so one short block does not
    // end the read.
    for (int b = 2; b < 1024; ++b) script->QueueReply(Bytes(10, 0x22));
    std::vector<std::uint64_t> samples(2048, 0xABCD);
    ASSERT_EQ(LATrigLast(0, samples.data()), 1);
    EXPECT_EQ(samples[0], 0xFFFFFFFFFFull);
    EXPECT_EQ(samples[1], 0xFFFFFFFFFFull);
    EXPECT_EQ(samples[2], 0x0000FFFFFFull);  // bytes 0, 2, 4 arrived; 6 and 8 did not
    EXPECT_EQ(samples[3], 0x000000FFFFull);  // bytes 1, 3 arrived
    for (int i = 4; i < 2048; ++i) ASSERT_EQ(samples[i], 0x2222222222ull) << i;
}

// Without the run bit's acknowledge the memory cannot be trusted: a late 0xAA ahead of it
// would shift every byte by one.
TEST_F(CaptureControlTest, MissingRunBitAcknowledgeFailsTheRead) {
    // Tries no acknowledge at all, where the next byte waiting is a 0x44 of the first block, and a
    // wrong one.
    for (const Bytes& ack : {Bytes{}, Bytes{0x00}}) {
        ASSERT_EQ(LASetSampleRate(0, 0, 0, 0), 1);
        ForgetTraffic();
        script->responder = [](const Bytes& frame) { return frame[0] == 0xEE ? Bytes{0xEE} : Bytes{}; };
        if (!ack.empty()) script->QueueReply(ack);
        for (int b = 0; b < 1024; ++b) script->QueueReply(Bytes(10, 0x44));
        std::vector<std::uint64_t> samples(2048, 0xABCD);
        EXPECT_EQ(LATrigLast(0, samples.data()), 0) << ack.size();
        for (int i = 0; i < 2048; ++i) ASSERT_EQ(samples[i], 0xABCDu) << i;
        // The failure does not cut the exchange short: the read command, the wait and the closing
        // bracket are still sent.
        EXPECT_EQ(Events(), (std::vector<std::string>{"aa 4c 04", "cc 00 00", "sleep 35", "ee 00 00"}));
        // Drops the blocks left unread, or the next round would take one of them for its
        // acknowledge.
        script->replies.clear();
    }
}

// A block that brings nothing means the memory never arrived: no capture of zeros.
TEST_F(CaptureControlTest, SilentBlockFailsTheReadAndLeavesTheSamples) {
    // The first, an early and the last block: even with 1023 good blocks in hand nothing may reach
    // the caller's array.
    for (int silentBlock : {0, 2, 1023}) {
        ASSERT_EQ(LASetSampleRate(0, 0, 0, 0), 1);  // flag 1
        ForgetTraffic();
        script->responder = [](const Bytes& frame) { return frame[0] == 0xEE ? Bytes{0xEE} : Bytes{}; };
        script->QueueReply({0xAA});  // the run-bit acknowledge
        for (int b = 0; b < silentBlock; ++b) script->QueueReply(Bytes(10, 0x33));
        std::vector<std::uint64_t> samples(2048, 0xABCD);
        EXPECT_EQ(LATrigLast(0, samples.data()), 0) << silentBlock;
        // The blocks that came and the one read that timed out empty; each further read
        // would cost a whole read timeout more.
        EXPECT_EQ(script->Count("read 10"), silentBlock + 1);
        for (int i = 0; i < 2048; ++i) ASSERT_EQ(samples[i], 0xABCDu) << silentBlock << " " << i;
        // The bracket is closed after a failed read too.
        EXPECT_EQ(Events(), (std::vector<std::string>{"aa 4c 04", "cc 00 00", "sleep 35", "ee 00 00"}));
        EXPECT_EQ(script->openHandles, 0);
    }
}

TEST(LevelTest, ExtractsOneBit) {
    const std::uint64_t samples[4] = {0, 1ull << 33, ~0ull, 1ull << 63};
    std::uint8_t levels[4] = {9, 9, 9, 9};
    // Bit 33 lies beyond 32 bits, so a shift done in a narrower type would show here.
    LAGetLevel(samples, 4, levels, 33);
    EXPECT_EQ(std::vector<int>(levels, levels + 4), (std::vector<int>{0, 1, 1, 0}));
    LAGetLevel(samples, 4, levels, 63);
    EXPECT_EQ(std::vector<int>(levels, levels + 4), (std::vector<int>{0, 0, 1, 1}));
    LAGetLevel(samples, 3, levels, 64);  // no such bit: all low, the fourth untouched
    EXPECT_EQ(std::vector<int>(levels, levels + 4), (std::vector<int>{0, 0, 0, 1}));
    // With a count of 0 nothing is written, so the output pointer may be null.
    LAGetLevel(samples, 0, nullptr, 0);
}

}  // namespace
}  // namespace probelink::testing
