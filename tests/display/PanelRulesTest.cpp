// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's rules without widgets: the knob's wrap and steps, the rate clamp, typed
// levels, the Start caption and the overview span.
#include <gtest/gtest.h>

#include <optional>

#include "common/GermanLocale.h"
#include "display/KnobTracker.h"
#include "display/PanelRules.h"

namespace {

struct TurnCase {
    double from, to;
    int rateSteps;
};

TEST(KnobTracker, StepsTheShorterWayAcrossTheWrap) {
    const TurnCase cases[] = {
        {0.0, 3.1, 14},    // 3.1 × 4.777 = 14.8, truncated
        {3.1, -3.1, 0},    // 0.08 radians across the wrap, not a half turn back
        {-3.1, 3.1, 0},    // the same the other way
        {3.0, -3.0, 1},    // 0.28 radians forward
        {-3.0, 3.0, -1},   // and back
        {0.0, -1.0, -4},   // toward smaller angles: slower rates
        {1.0, 1.1, 0},     // below one step
        {0.0, 3.14, -14},  // a half turn apart: the other way round (−15 less rounding)
    };
    for (const TurnCase& c : cases) {
        display::KnobTracker t;
        t.SetPrevious(c.from);
        EXPECT_EQ(t.RateSteps(c.to), c.rateSteps) << c.from << " → " << c.to;
        EXPECT_EQ(t.Previous(), c.to);
    }
}

TEST(KnobTracker, LevelVoltsPerHalfTurnAndFractionsDroppedEachEvent) {
    display::KnobTracker t;
    EXPECT_NEAR(t.LevelVolts(3.0), 3.0 * 0.01592356687898089, 1e-12);
    EXPECT_NEAR(t.LevelVolts(-3.0), 0.28 * 0.01592356687898089, 1e-12);
    // Many small turns below one rate step each move nothing.
    display::KnobTracker r;
    int total = 0;
    for (int i = 1; i <= 20; ++i) total += r.RateSteps(i * 0.1);
    EXPECT_EQ(total, 0);
}

TEST(PanelRules, RateClamp) {
    struct {
        int index;
        bool compressed;
        int expected;
    } cases[] = {{-3, false, 0}, {0, false, 0},   {0, true, 2},    {1, true, 2},  {2, true, 2},
                 {9, true, 9},   {17, false, 17}, {18, false, 17}, {40, true, 17}};
    for (const auto& c : cases)
        EXPECT_EQ(display::ClampRateIndex(c.index, c.compressed), c.expected) << c.index;
    EXPECT_STREQ(display::kRateTexts[2], "200 MS/s");
    EXPECT_STREQ(display::kRateTexts[17], "6 KS/s");
    EXPECT_STREQ(display::kLevelPresetTexts[2], "LVCOMS (1.65V)");
}

struct LevelTextCase {
    const char* text;
    std::optional<float> volts;  // nothing: refused, the level keeps its value
};

// Under the German locale, where the C library reads and writes a decimal comma, the typed
// level reads "1.65" and "1,65" alike and the list shows the C locale's form.
TEST(PanelRules, TypedLevelTextsUnderAGermanLocale) {
    GermanLocale german;
    REQUIRE_GERMAN_LOCALE(german);
    const LevelTextCase cases[] = {{"  1.234 ", 1.234f},
                                   {"\t-2.5\t", -2.5f},
                                   {"3", 3.0f},
                                   {"+0.75", 0.75f},
                                   {"1e0", 1.0f},
                                   {"1.65", 1.65f},
                                   {"1,65", 1.65f},
                                   {"-1,00", -1.0f},
                                   {"2.5", 2.5f},
                                   {"1e30", 1e30f},
                                   {"-1e300", -3.40282347e38f},
                                   {"abc", std::nullopt},
                                   {"", std::nullopt},
                                   {"   ", std::nullopt},
                                   {"1.5V", std::nullopt},
                                   {"1 .5", std::nullopt},
                                   {"nan", std::nullopt},
                                   {"inf", std::nullopt},
                                   {"1e999", std::nullopt},
                                   {"1,6,5", std::nullopt},
                                   {"1.6,5", std::nullopt},
                                   {"CMOS (2.50V)", std::nullopt},
                                   {"0x1p1", std::nullopt},
                                   {"+-1", std::nullopt},
                                   {"-", std::nullopt},
                                   {",", std::nullopt}};
    for (const auto& c : cases) {
        const std::optional<float> volts = display::ParseLevelText(c.text);
        ASSERT_EQ(volts.has_value(), c.volts.has_value()) << '"' << c.text << '"';
        if (volts) {
            EXPECT_FLOAT_EQ(*volts, *c.volts) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(display::FormatLevelText(1.234f), "1.23");
    EXPECT_EQ(display::FormatLevelText(-1.0f), "-1.00");
    EXPECT_EQ(display::FormatLevelText(1.65f), "1.65");
    EXPECT_EQ(display::FormatLevelText(6.0f), "6.00");
    EXPECT_EQ(display::LevelRefusedText(0, "abc"),
              "Level A: \"abc\" is not a number. Type the threshold in volts, for example 1.65; the level "
              "stays as it was.");
}

TEST(PanelRules, StartCaptionAndOverviewSpan) {
    EXPECT_EQ(display::StartCaptionId(false), 10050);
    EXPECT_EQ(display::StartCaptionId(true), 10051);
    EXPECT_FALSE(display::OverviewSpan(0, 290, 10, 100, 0));
    // The whole capture on screen: the span fills the bar.
    EXPECT_EQ(display::OverviewSpan(0, 290, 1024, 2048, 2048), (std::pair<int, int>{0, 290}));
    // A quarter of it around sample 1024: f = 768 / 2048.
    EXPECT_EQ(display::OverviewSpan(5, 200, 1024, 512, 2048), (std::pair<int, int>{80, 130}));
}

}  // namespace
