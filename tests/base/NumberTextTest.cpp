// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal texts read and written alike in every locale, checked under the German one, where
// the C library itself reads and writes a decimal comma.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/NumberText.h"
#include "common/GermanLocale.h"

namespace {

// Checks the decimal parser and formatters against fixed tables, first in the locale the process
// starts with and then under a German one. CheckParseTable walks kParseCases for both tests, so a
// row added there is tried in both locales. The German test first proves that the C library prints
// a comma, since repeating the table would otherwise show nothing new. Whole numbers have a
// stricter table of their own.
struct ParseCase {
    const char* text;
    std::optional<double> value;
};

// An empty optional means the text is refused, which keeps it apart from a text that reads as
// zero. Either mark may stand before the fraction, but only one of them and only once, so "1,6,5"
// is not taken for grouped digits. The largest finite double is accepted in both signs, while
// 1e999 is refused instead of becoming infinity.
const ParseCase kParseCases[] = {
    {"1.65", 1.65},
    {"1,65", 1.65},
    {" \t-2,5\t ", -2.5},
    {"+0.75", 0.75},
    {"3", 3.0},
    {"1e3", 1000.0},
    {"1,5E-3", 0.0015},
    {".5", 0.5},
    {"5.", 5.0},
    {"-0", -0.0},
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"-1.7976931348623157e308", -1.7976931348623157e308},
    {"", std::nullopt},
    {"  ", std::nullopt},
    {"abc", std::nullopt},
    {"1.8V", std::nullopt},
    {"CMOS (2.50V)", std::nullopt},
    {"1,6,5", std::nullopt},
    {"1.6,5", std::nullopt},
    {"1 .5", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"nan", std::nullopt},
    {"1e999", std::nullopt},
    {"-1e999", std::nullopt},
    {"0x10", std::nullopt},
    {"++1", std::nullopt},
    {"+-1", std::nullopt},
    {"-", std::nullopt},
    {",", std::nullopt},
    {"e5", std::nullopt},
};

void CheckParseTable() {
    for (const auto& c : kParseCases) {
        const std::optional<double> value = shell::ParseDecimalText(c.text);
        // A mismatch here leaves this helper only; the calling test goes on with its own checks.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            // Equal to within a few units in the last place; "-0" would also match a positive
            // zero.
            EXPECT_DOUBLE_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(NumberText, ParsesThePointAndTheCommaAndRefusesTheRest) {
    CheckParseTable();
}

TEST(NumberText, TheSameUnderAGermanLocale) {
    GermanLocale german;
    REQUIRE_GERMAN_LOCALE(german);
    // The locale is really in force: the C library writes a comma now.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    ASSERT_STREQ(printed, "1,50");
    CheckParseTable();
    EXPECT_EQ(shell::FormatFixed(1.5, 2), "1.50");
    EXPECT_EQ(shell::FormatFixed(-1.0, 2), "-1.00");
    EXPECT_EQ(shell::FormatFixed(0.125, 2), "0.12");  // exact binary halves round to even, as printf does
    EXPECT_EQ(shell::FormatFixed(2.675, 2), "2.67");  // 2.675 lies just below itself in binary
    EXPECT_EQ(shell::FormatFixed(1e20, 1), "100000000000000000000.0");
    // 309 digits and the minus sign: the text must not be cut at a small fixed buffer.
    EXPECT_EQ(shell::FormatFixed(-1.7976931348623157e308, 0).size(), 310u);
    // Widening 0.7f to double keeps the float's rounding error, and nine significant digits show
    // it.
    EXPECT_EQ(shell::FormatGeneral(static_cast<double>(0.7f), 9), "0.699999988");
    EXPECT_EQ(shell::FormatGeneral(2.5, 9), "2.5");
    EXPECT_EQ(shell::FormatGeneral(1e-7, 9), "1e-07");
}

}  // namespace

// Blanks, a plus sign or trailing characters refuse the text, and so does a number beyond 64 bits,
// which is not clamped.
TEST(NumberText, WholeNumbersAreTheWholeText) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {{"0", 0},
                 {"781250", 781250},
                 {"-3", -3},
                 {"", std::nullopt},
                 {" 1", std::nullopt},
                 {"+1", std::nullopt},
                 {"12a", std::nullopt},
                 {"1.0", std::nullopt},
                 {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(shell::ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';
}
