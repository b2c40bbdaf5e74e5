// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument list's lines.
#include <gtest/gtest.h>

#include "acquisition/CalibrationDialogModel.h"

namespace {

// Checks the text built for a USB location against literal lines, without creating a widget.
struct Case {
    std::uint32_t location;
    const char* line;
};

class ListLine : public ::testing::TestWithParam<Case> {};

TEST_P(ListLine, IsUpperCaseHexWithH) {
    EXPECT_EQ(InstrumentListLine(GetParam().location), GetParam().line);
}

// The cases fix the digits as unpadded: zero still prints one digit, and the largest 32-bit
// location prints all eight.
INSTANTIATE_TEST_SUITE_P(Locations, ListLine,
                         ::testing::Values(Case{0x1, "USB Location    1H"}, Case{0xAB, "USB Location    ABH"},
                                           Case{0x21, "USB Location    21H"}, Case{0x0, "USB Location    0H"},
                                           Case{0xFFFFFFFF, "USB Location    FFFFFFFFH"}));

}  // namespace
