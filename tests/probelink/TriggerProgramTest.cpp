// SPDX-License-Identifier: GPL-3.0-or-later
// LASetTrigger: combination bits, unit fields, Deposit and duration factors.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "TriggerProgram.h"
#include "probelink/ProbeLinkFixture.h"

namespace probelink::testing {
namespace {

using TriggerProgramTest = ProbeLinkTest;

// Reads the library's own register image, not the bytes sent; tests of the traffic use Events()
// instead.
std::uint64_t Reg(int r) {
    return State().image.Get(r);
}

// The field comes back shifted down to bit 0, so edge signal 8 reads as 8 although it sits at bits
// 34..39 of its register.
std::uint64_t Field(int r, RegisterField f) {
    return State().image.GetField(r, f);
}

// All four conditions are on, with values that mostly differ from each other, so a field landing
// in the wrong place shows. Minimum, maximum and relative value are given as compact numbers, one
// bit per signal in the mask; the library spreads them over the mask.
TriggerSetting FullSetting() {
    TriggerSetting t{};
    t.edgeEnable = 1;
    t.edgeSignal = 8;
    t.edgeType = 1;
    t.dataEnable = 1;
    t.dataMask = 0b101100;  // signals 2, 3, 5
    t.dataMin = 0b001;
    t.dataMax = 0b101;
    t.dataCompare = 3;
    t.durationEnable = 1;
    t.durationMin = 10;
    t.durationMax = 100;
    t.durationCompare = 2;
    t.relativeEnable = 1;
    t.relativeMask = 0b11 << 10;
    t.relativeValue = 0b10;
    t.relativePosition = 2;
    return t;
}

// The enables hold unit A in bit 0 and unit B in bit 1; combine is the separate bit in the control
// register.
struct CombinationCase {
    int combination;
    std::uint64_t enables;
    std::uint64_t combine;
};

class CombinationTest : public ProbeLinkTest, public ::testing::WithParamInterface<CombinationCase> {};

TEST_P(CombinationTest, UnitEnablesAndCombineBit) {
    TriggerSetting t{};
    // Gives the fields next to the enables and the combine bit known non-zero values, so that
    // overwriting them would be noticed.
    ASSERT_EQ(LASetSampleRate(0, 4, 0, 0), 1);
    ASSERT_EQ(LASetTrigger(0, 3, &t, &t, 0), 1);  // everything on first, so clearing shows
    ASSERT_EQ(LASetTrigger(0, GetParam().combination, &t, &t, 0), 1);
    EXPECT_EQ(Field(kRegInstrument, kUnitEnables), GetParam().enables);
    EXPECT_EQ(Field(kRegControl, kCombine), GetParam().combine);
    EXPECT_EQ(Field(kRegInstrument, kRateSelector1), 5u);  // neighbours untouched
    EXPECT_EQ(Field(kRegControl, kClockMode), 2u);
}

// 0x103 acts like 3, its low byte. 4 is not reduced to 0: it enables no unit and clears the
// combine bit.
INSTANTIATE_TEST_SUITE_P(Values, CombinationTest,
                         ::testing::Values(CombinationCase{0, 0b01, 0}, CombinationCase{1, 0b10, 0},
                                           CombinationCase{2, 0b11, 0}, CombinationCase{3, 0b11, 1},
                                           CombinationCase{0x103, 0b11, 1}, CombinationCase{4, 0, 0}));

// Unit A uses registers 0..6 and unit B registers 8..14 in the same layout. Register 7 between
// them holds the unit enables, so the check for untouched registers stops at 6.
TEST_F(TriggerProgramTest, UnitFieldsArePlacedInItsRegisters) {
    const TriggerSetting t = FullSetting();
    ASSERT_EQ(LASetTrigger(0, 1, &t, &t, 10), 1);  // unit B only
    for (int r = 0; r < 7; ++r) EXPECT_EQ(Reg(r), 0u) << r;
    const int R = 8;
    EXPECT_EQ(Field(R, kEdgeSignal), 8u);
    // The low bit of 0b10 goes to signal 10 and the high bit to signal 11, so only bit 11 is set.
    EXPECT_EQ(Field(R, kValueField), (1ull << 11));  // value 0b10 over signals 10, 11
    EXPECT_EQ(Field(R + 1, kValueField), 0b11ull << 10);
    EXPECT_EQ(Field(R + 1, kDataCompare), 3u);
    EXPECT_EQ(Field(R + 1, kDurationCompare), 2u);
    EXPECT_EQ(Field(R + 2, kValueField), 0b100100u);  // 0b101 over 2, 3, 5
    EXPECT_EQ(Field(R + 2, kForceBit), 0u);
    // The three off bits are inverted: 0 means that the condition takes part.
    EXPECT_EQ(Field(R + 2, kDataOff), 0u);
    EXPECT_EQ(Field(R + 2, kDurationOff), 0u);
    EXPECT_EQ(Field(R + 2, kRelativeOff), 0u);
    EXPECT_EQ(Field(R + 2, kRelativePosition), 2u);
    EXPECT_EQ(Field(R + 3, kValueField), 0b000100u);  // 0b001 over 2, 3, 5
    EXPECT_EQ(Field(R + 3, kEdgeType), 1u);
    // The data mask itself is stored unspread, next to the spread maximum and minimum in the two
    // registers before it.
    EXPECT_EQ(Field(R + 4, kValueField), 0b101100u);
    EXPECT_EQ(Field(R + 5, kValueField), 97u);  // 100 x 0.977 truncated
    EXPECT_EQ(Field(R + 6, kValueField), 9u);   // 10 x 0.977 truncated
    EXPECT_EQ(Field(kRegInstrument, kUnitEnables), 0b10u);
}

// Register r takes the addresses 5r to 5r + 4, lowest byte first, so register 7 starts at 0x23. A
// changed register is sent with all five bytes, even those that stay 0. Register 3 keeps its value
// and is missing from the list.
TEST_F(TriggerProgramTest, TriggerSendsOnlyTheChangedRegisters) {
    FlushEverything();
    TriggerSetting t{};
    t.edgeEnable = 1;
    t.edgeSignal = 2;
    t.edgeType = 0;
    ASSERT_EQ(LASetTrigger(0, 0, &t, nullptr, 0), 1);
    // Register 0: edge signal 2 in bits 34..39 (byte 4 = 0x08); register 2: the three off bits
    // (byte 4 = 0x38); register 3: edge type 0 leaves it 0; register 7: unit A enabled.
    EXPECT_EQ(Events(), (std::vector<std::string>{"ee ff 00", "aa 00 00", "aa 01 00", "aa 02 00", "aa 03 00",
                                                  "aa 04 08", "aa 0a 00", "aa 0b 00", "aa 0c 00", "aa 0d 00",
                                                  "aa 0e 38", "aa 23 00", "aa 24 00", "aa 25 00", "aa 26 00",
                                                  "aa 27 01", "ee 00 00"}));
}

// Switching the edge off replaces the caller's type 1 with 3. The data minimum in the same
// register must still be written.
TEST_F(TriggerProgramTest, EdgeOffGivesEdgeTypeNone) {
    TriggerSetting t = FullSetting();
    t.edgeEnable = 0;
    t.edgeType = 1;
    ASSERT_EQ(LASetTrigger(0, 0, &t, nullptr, 0), 1);
    EXPECT_EQ(Field(3, kEdgeType), 3u);
    EXPECT_EQ(Field(3, kValueField), 0b000100u);  // the minimum shares the register
}

// Switching a condition off only sets its off bit. The changed masks and duration in the second
// record must not reach the image: a data mask of 0xFFFF, for example, would alter register 4 and
// move the spread limits in registers 2 and 3.
TEST_F(TriggerProgramTest, ConditionOffKeepsItsPreviousFields) {
    const TriggerSetting on = FullSetting();
    ASSERT_EQ(LASetTrigger(0, 0, &on, nullptr, 3), 1);
    const std::uint64_t before[7] = {Reg(0), Reg(1), Reg(2), Reg(3), Reg(4), Reg(5), Reg(6)};
    TriggerSetting off = on;
    off.dataEnable = 0;
    off.durationEnable = 0;
    off.relativeEnable = 0;
    off.dataMask = 0xFFFF;
    off.durationMax = 5;
    off.relativeMask = 1;
    ASSERT_EQ(LASetTrigger(0, 0, &off, nullptr, 3), 1);
    EXPECT_EQ(Field(2, kDataOff), 1u);
    EXPECT_EQ(Field(2, kDurationOff), 1u);
    EXPECT_EQ(Field(2, kRelativeOff), 1u);
    // Bits 35..37 are the off bits. They were 0 in the first setting, so clearing them must give
    // back the earlier register.
    EXPECT_EQ(Reg(2) & ~(0b111ull << 35), before[2]);
    for (int r : {0, 1, 3, 4, 5, 6}) EXPECT_EQ(Reg(r), before[r]) << r;
}

// Values too large for a field lose their high bits and must not spill into the neighbouring
// field. The 6-bit signal turns 97 into 33, the 2-bit edge type turns 6 into 2, and the 3-bit
// duration compare turns 15 into 7.
TEST_F(TriggerProgramTest, FieldsWrapModuloTheirWidth) {
    TriggerSetting t = FullSetting();
    t.edgeSignal = 64 + 33;
    t.edgeType = 6;
    t.dataCompare = 9;
    t.durationCompare = 15;
    t.relativePosition = 5;
    ASSERT_EQ(LASetTrigger(0, 0, &t, nullptr, 0), 1);
    EXPECT_EQ(Field(0, kEdgeSignal), 33u);
    EXPECT_EQ(Field(3, kEdgeType), 2u);
    EXPECT_EQ(Field(1, kDataCompare), 1u);
    EXPECT_EQ(Field(1, kDurationCompare), 7u);
    EXPECT_EQ(Field(2, kRelativePosition), 1u);
}

// Both records are checked before the instrument is opened, so a refused call leaves the call list
// empty. Combination 3 needs both records, 0 only the first and 1 only the second.
TEST_F(TriggerProgramTest, ActiveUnitWithoutRecordFailsWithoutTraffic) {
    TriggerSetting t{};
    EXPECT_EQ(LASetTrigger(0, 0, nullptr, &t, 0), 0);
    EXPECT_EQ(LASetTrigger(0, 3, &t, nullptr, 0), 0);
    EXPECT_TRUE(script->calls.empty());
    EXPECT_EQ(LASetTrigger(0, 1, nullptr, &t, 0), 1);  // an inactive unit's record is not read
}

struct DepositCase {
    std::uint64_t value, mask, result;
};

class DepositTest : public ::testing::TestWithParam<DepositCase> {};

// Deposit hands the value's bits, lowest first, to the set bits of the mask. For 0b101 over
// signals 2, 3 and 5, the ones go to 2 and 5 and the zero to 3, giving 0b100100.
TEST_P(DepositTest, SpreadsValueOverMask) {
    EXPECT_EQ(Deposit(GetParam().value, GetParam().mask), GetParam().result);
}

// Only bits 0..33 of a mask count as signals, so a full mask gives 34 ones. Value bits left over
// once the mask is used up are dropped, as with 0xFFFF over an empty mask.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepositTest,
    ::testing::Values(DepositCase{0b101, 0b101100, 0b100100},
                      DepositCase{0b111, 0b111ull << 31, 0b111ull << 31},   // signals 31..33
                      DepositCase{0b111, 0b1111ull << 31, 0b111ull << 31},  // bit 34 is no signal
                      DepositCase{0xFFFF, 0, 0}, DepositCase{0b10, 0b11, 0b10},
                      DepositCase{~0ull, ~0ull, (1ull << 34) - 1}));

struct DurationCase {
    int rateIndex;
    std::int64_t samples;
    std::uint64_t programmed;
};

class DurationTest : public ProbeLinkTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(DurationTest, FactorByRateIndexTruncated) {
    TriggerSetting t{};
    t.durationEnable = 1;
    // Maximum and minimum get the same count, so both registers must show the same scaling.
    t.durationMax = GetParam().samples;
    t.durationMin = GetParam().samples;
    ASSERT_EQ(LASetTrigger(0, 0, &t, nullptr, GetParam().rateIndex), 1);
    EXPECT_EQ(Field(5, kValueField), GetParam().programmed);
    EXPECT_EQ(Field(6, kValueField), GetParam().programmed);
}

// The rows touch both ends of the scaled index ranges: 6 and 9, 10 and 15, 16 and 17. Indexes such
// as 18 and -1 leave the count unscaled. The 1000-sample rows depend on precision: the
// single-precision 0.977 lies just below the decimal value, so the product is about 976.999998 and
// truncates to 976. Rounding that product to single precision first would give 977.
INSTANTIATE_TEST_SUITE_P(Rates, DurationTest,
                         ::testing::Values(DurationCase{10, 100, 97}, DurationCase{3, 100, 100},
                                           DurationCase{0, 100, 100}, DurationCase{5, 7, 7},
                                           DurationCase{6, 100, 104}, DurationCase{9, 1000, 1042},
                                           DurationCase{15, 1000, 976}, DurationCase{16, 100, 101},
                                           DurationCase{17, 1000, 1016}, DurationCase{18, 100, 100},
                                           DurationCase{-1, 100, 100}));

// The program and the library share the record; ExportsFromC.c asserts the same offsets in C.
TEST(TriggerLayoutTest, FieldsInOrderWithNaturalAlignment) {
    // offsetof is only guaranteed to work for standard-layout types, so this comes before the
    // offsets.
    static_assert(std::is_standard_layout_v<TriggerSetting>);
    EXPECT_EQ(offsetof(TriggerSetting, edgeSignal), 4u);
    EXPECT_EQ(offsetof(TriggerSetting, dataMask), 16u);
    EXPECT_EQ(offsetof(TriggerSetting, dataCompare), 40u);
    EXPECT_EQ(offsetof(TriggerSetting, durationEnable), 44u);
    EXPECT_EQ(offsetof(TriggerSetting, durationMin), 48u);
    EXPECT_EQ(offsetof(TriggerSetting, durationCompare), 64u);
    EXPECT_EQ(offsetof(TriggerSetting, relativeEnable), 68u);
    EXPECT_EQ(offsetof(TriggerSetting, relativePosition), 88u);
    // The last field ends at byte 92; the 8-byte alignment of the 64-bit fields pads the record to
    // 96.
    EXPECT_EQ(sizeof(TriggerSetting), 96u);
}

TEST(DurationFactorTest, SinglePrecisionConstants) {
    // The comparison is exact, so a factor kept as a double-precision 1.042 would not match.
    EXPECT_EQ(DurationFactor(6), 1.042f);
    EXPECT_EQ(DurationFactor(10), 0.977f);
    EXPECT_EQ(DurationFactor(17), 1.017f);
}

}  // namespace
}  // namespace probelink::testing
