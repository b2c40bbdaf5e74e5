// SPDX-License-Identifier: GPL-3.0-or-later
// The EEPROM exports and LAXiuZheng's threshold correction.
#include <gtest/gtest.h>

#include "Calibration.h"
#include "probelink/ProbeLinkFixture.h"

namespace probelink::testing {
namespace {

using EepromTest = ProbeLinkTest;

TEST_F(EepromTest, WriteReadEraseRoundTrip) {
    EXPECT_EQ(LAWriteEE(0, 5, 27), 1);
    EXPECT_EQ(LAWriteEE(0, 101, 0x12345), 1);  // low 16 bits
    std::uint16_t word = 0;
    EXPECT_EQ(LAReadEE(0, 5, &word), 1);
    EXPECT_EQ(word, 27);
    EXPECT_EQ(LAReadEE(0, 101, &word), 1);
    EXPECT_EQ(word, 0x2345);
    // Erasing sets the words to 0xFFFF, which is also what an unwritten instrument holds.
    EXPECT_EQ(LAEraseEE(0), 1);
    EXPECT_EQ(LAReadEE(0, 5, &word), 1);
    EXPECT_EQ(word, 0xFFFF);
    // Each export is one open, one EEPROM call, one close.
    EXPECT_EQ(script->opens, 6);
    EXPECT_EQ(script->openHandles, 0);
    // EEPROM access goes past the register write path, so no frame is recorded.
    EXPECT_TRUE(script->writes.empty());
}

// Covers two stages of failure, first the EEPROM call on an opened device and then the open
// itself. The word keeps 1234 in both, so callers must look at the result.
TEST_F(EepromTest, FailuresReportZeroAndLeaveTheWord) {
    script->eepromFails = true;
    std::uint16_t word = 1234;
    EXPECT_EQ(LAReadEE(0, 0, &word), 0);
    EXPECT_EQ(word, 1234);
    EXPECT_EQ(LAWriteEE(0, 0, 1), 0);
    EXPECT_EQ(LAEraseEE(0), 0);
    // Cleared so that the failures below come from the open alone.
    script->eepromFails = false;
    script->failAllOpens = true;
    EXPECT_EQ(LAReadEE(0, 0, &word), 0);
    EXPECT_EQ(word, 1234);
    EXPECT_EQ(LAWriteEE(0, 0, 1), 0);
    EXPECT_EQ(LAEraseEE(0), 0);
    EXPECT_EQ(LAReadEE(3, 0, &word), 0);
    EXPECT_EQ(script->openHandles, 0);
}

struct XiuZhengCase {
    const char* name;
    // Word 0 is the flag that the calibration is present; words 1 and 2 serve level 0, words 3 and
    // 4 any other level.
    std::vector<std::uint16_t> words;  // words 0..4; empty: erased
    float volts;
    int level;
    float raw;
};

class XiuZhengTest : public ProbeLinkTest, public ::testing::WithParamInterface<XiuZhengCase> {};

TEST_P(XiuZhengTest, RawSettingFromTheInstrumentsWords) {
    const XiuZhengCase& c = GetParam();
    // An empty list writes nothing, which leaves the EEPROM in its erased state.
    for (std::size_t i = 0; i < c.words.size(); ++i)
        script->eeprom[static_cast<std::uint32_t>(i)] = c.words[i];
    EXPECT_NEAR(LAXiuZheng(0, c.volts, c.level), c.raw, 1e-5f);
    // The flag word is read once in every case, including those that end uncalibrated.
    EXPECT_EQ(script->Count("ee-read 0"), 1);
    EXPECT_EQ(script->openHandles, 0);
}

// With 1700 and 700 the line passes 1.0 V and 2.0 V unchanged, so 2.5 V gives 2.7 - 2.5 = 0.2.
// With 1800 and 800 it lies 0.1 V higher, so 1.0 V gives 2.7 - 1.1 = 1.6. Equal words leave no
// slope to compute; 2.4 is what slope 1 through the first point gives: 2.7 - (1.0 + 1.0 - 1.7).
INSTANTIATE_TEST_SUITE_P(
    Cases, XiuZhengTest,
    ::testing::Values(XiuZhengCase{"ideal_a", {1, 1700, 700, 1700, 700}, 2.5f, 0, 0.2f},
                      XiuZhengCase{"ideal_b", {1, 1700, 700, 1700, 700}, 1.0f, 1, 1.7f},
                      XiuZhengCase{"erased", {}, 2.5f, 0, 0.8f},
                      XiuZhengCase{"absent_flag", {0, 1700, 700, 1700, 700}, 2.5f, 1, 0.8f},
                      XiuZhengCase{"level_b_own_words", {1, 1700, 700, 1800, 800}, 1.0f, 7, 1.6f},
                      XiuZhengCase{"equal_words", {1, 1000, 1000, 1700, 700}, 1.0f, 0, 2.4f}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed open gives the same 0.8 as erased words, so the caller gets a usable setting instead of
// an error.
TEST_F(EepromTest, XiuZhengWithoutInstrumentIsUncalibrated) {
    script->failAllOpens = true;
    EXPECT_NEAR(LAXiuZheng(0, 2.5f, 0), 0.8f, 1e-5f);
}

TEST(CalibrationLineTest, PassesThroughBothMeasuredPoints) {
    const float calibration[4] = {1.9f, 0.6f, 1.7f, 0.7f};
    // The line gives P1 at V = m and P2 at V = l, so the raw settings are R - P1 and R - P2.
    const float m = 2.7f - 1.9f;
    // The two points are 0.8 V and 2.1 V, unequal to the nominal 1.0 and 2.0, so a line of slope 1
    // would miss one of them.
    const float l = 2.7f - 0.6f;
    EXPECT_NEAR(CorrectedRawSetting(calibration, 2.7f, 1.0f, 2.0f, m, 0), 2.7f - 1.0f, 1e-5f);
    EXPECT_NEAR(CorrectedRawSetting(calibration, 2.7f, 1.0f, 2.0f, l, 0), 2.7f - 2.0f, 1e-5f);
}

}  // namespace
}  // namespace probelink::testing
