// SPDX-License-Identifier: GPL-3.0-or-later
// The Mark dialog's position fields and name check, the Measurement dialog's endpoint lists.
#include <gtest/gtest.h>

#include "decode/MarkDialogRules.h"
#include "decode/MarkManager.h"

namespace {

// Checks the pure rules behind the two dialogs without creating any widgets. Table cases cover how
// the checked mode and its field become a mark position; the other tests cover the time shown for
// a position, the refusal of blank names and the mapping between measurement endpoints and list
// positions.
struct PositionCase {
    int mode;
    int64_t timeNs;
    int64_t sampleOffset;
    int32_t position;
};

class Position : public ::testing::TestWithParam<PositionCase> {};

// Centre 1500, trigger 1000, 10 ns per sample, the mark at 700 before.
TEST_P(Position, ComesFromTheCheckedMode) {
    // Time counts from sample 0, so 25000 ns at 10 ns gives 2500, and 10019 ns gives 1001.9, cut
    // to 1001. A sample offset counts from the trigger: 1000 + 44 is 1044, while results outside 0
    // to 2047 are clamped. With no mode checked the old position 700 is kept.
    const PositionCase& c = GetParam();
    EXPECT_EQ(MarkPositionFromDialog(c.mode, 1500, 1000, 10e-9, c.timeNs, c.sampleOffset, 700), c.position);
}

INSTANTIATE_TEST_SUITE_P(Modes, Position,
                         ::testing::Values(PositionCase{kMarkAtCentre, 0, 0, 1500},
                                           PositionCase{kMarkAtTime, 25000, 0, 2500},  // not clamped
                                           PositionCase{kMarkAtTime, 10019, 0, 1001},  // truncated
                                           PositionCase{kMarkAtSample, 0, 44, 1044},
                                           PositionCase{kMarkAtSample, 0, -1500, 0},    // clamped low
                                           PositionCase{kMarkAtSample, 0, 5000, 2047},  // clamped high
                                           PositionCase{kMarkModeNone, 0, 0, 700}));

TEST(MarkDialogRulesTest, TimeFieldIsWholeNanosecondsFromSampleZero) {
    EXPECT_EQ(MarkTimeNs(1004, 10e-9), 10040);
    // 3 * 12.5 ns is 37.5 ns; the fraction is dropped, not rounded.
    EXPECT_EQ(MarkTimeNs(3, 12.5e-9), 37);
    EXPECT_EQ(MarkTimeNs(0, 1e-3), 0);
}

// Only names made up entirely of spaces count as missing; spaces around or inside other text are
// accepted.
TEST(MarkDialogRulesTest, BlankNamesAreRefused) {
    for (const char* name : {"", " ", "    "}) EXPECT_TRUE(IsMarkNameMissing(name)) << '"' << name << '"';
    for (const char* name : {"M1", " x ", "Start here"}) EXPECT_FALSE(IsMarkNameMissing(name)) << name;
}

TEST(MarkDialogRulesTest, EndpointListsPutTheTriggerFirst) {
    MarkManager marks;  // M1 id 0, M2 id 1
    // Removing M1 makes ids and places in the mark list differ: id 1 is now at index 0. Position 0
    // belongs to the trigger, so each mark sits one below its index.
    marks.DeleteMark(0);
    marks.AddMark(5, 0, "M3");  // id 2
    EXPECT_EQ(EndpointListPosition(marks, kTriggerEndpoint), 0);
    EXPECT_EQ(EndpointListPosition(marks, 1), 1);
    EXPECT_EQ(EndpointListPosition(marks, 2), 2);
    EXPECT_EQ(EndpointListPosition(marks, 0), 0);  // a deleted mark shows as T
    // The way back reads the id of the mark at that place. A deleted mark's id does not survive
    // the round trip: it shows at position 0, which gives the trigger.
    EXPECT_EQ(EndpointIdAt(marks, 0), kTriggerEndpoint);
    EXPECT_EQ(EndpointIdAt(marks, 1), 1);
    EXPECT_EQ(EndpointIdAt(marks, 2), 2);
}

}  // namespace
