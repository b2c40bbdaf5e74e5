// SPDX-License-Identifier: GPL-3.0-or-later
// The export-on-trigger setup dialog's integer field.
#include <gtest/gtest.h>

#include "document/ExportSetupRules.h"

namespace {

// Runs ParseIntegerField over a table of texts, each paired with the number expected or with
// nullopt for a refusal. The whole text must be one decimal int32_t with at most one sign: "+7"
// gives 7, while a leading blank, a trailing letter and 2147483648, one above the largest value,
// are refused.
struct Case {
    const char* text;
    std::optional<int32_t> value;
};

class IntegerField : public ::testing::TestWithParam<Case> {};

TEST_P(IntegerField, AcceptsWholeIntegersOnly) {
    EXPECT_EQ(ParseIntegerField(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, IntegerField,
                         ::testing::Values(Case{"10", 10}, Case{"0", 0}, Case{"-3", -3}, Case{"+7", 7},
                                           Case{"2147483647", 2147483647}, Case{"", std::nullopt},
                                           Case{"-", std::nullopt}, Case{"+-1", std::nullopt},
                                           Case{"1.5", std::nullopt}, Case{"12a", std::nullopt},
                                           Case{" 5", std::nullopt}, Case{"2147483648", std::nullopt}));

}  // namespace
