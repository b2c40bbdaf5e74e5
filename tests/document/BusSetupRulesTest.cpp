// SPDX-License-Identifier: GPL-3.0-or-later
// The Bus Setup dialog's rules: the selection after Add and Delete, and the check before Ok.
#include <gtest/gtest.h>

#include "document/BusSetupRules.h"

namespace {

// Checks the selection index returned by adding or deleting a bus, the names and ids new buses
// get, and the message that refuses a bus list. The selection cases start from lists built here,
// where bus i holds signal i alone: a count of 3 gives the masks 1, 2 and 4. The message cases
// fill in two buses by hand, so names and masks can be invalid.
BusList Buses(int count) {
    BusList list;
    for (int i = 0; i < count; ++i)
        SignalTable::AddBus(list, uint64_t{1} << i, kLsbOnTop, kStyleDigital, kFormatHex);
    return list;
}

// Selections are indices into the list, and -1 means that no bus is selected.
struct SelectionCase {
    int buses;
    int selected;
    int afterAdd;
    int afterDelete;
};

class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, StaysWhileValid) {
    BusList list = Buses(GetParam().buses);
    EXPECT_EQ(AddSetupBus(list, GetParam().selected), GetParam().afterAdd);
    ASSERT_FALSE(list.empty());
    // A new bus starts without a signal, which BusSetupProblem refuses until one is assigned.
    EXPECT_EQ(list.back().mask, 0u);
    EXPECT_EQ(list.back().style, kStyleDigital);
    EXPECT_EQ(list.back().format, kFormatHex);
    // Deleting needs a fresh list, since the first one has already grown by a bus.
    BusList again = Buses(GetParam().buses);
    EXPECT_EQ(DeleteSetupBus(again, GetParam().selected), GetParam().afterDelete);
}

// In the last case, adding makes three buses; index 5 is still out of range, so the new last bus,
// 2, is selected.
INSTANTIATE_TEST_SUITE_P(Cases, Selection,
                         ::testing::Values(SelectionCase{0, -1, 0, -1},  // adding to an empty list selects it
                                           SelectionCase{1, 0, 0, -1},   // deleting the only bus: none
                                           SelectionCase{3, 1, 1, 1},    // the next bus moves up
                                           SelectionCase{3, 2, 2, 1},    // the last bus: the new last
                                           SelectionCase{2, 5, 2,
                                                         5}));  // no valid selection: nothing deleted

TEST(BusSetupRulesTest, NewBusesAreNumbered) {
    BusList list;
    AddSetupBus(list, -1);
    AddSetupBus(list, 0);
    EXPECT_EQ(list[0].name, "NewBus1");
    EXPECT_EQ(list[1].name, "NewBus2");
    EXPECT_NE(list[0].id, list[1].id);
}

struct ProblemCase {
    const char* name0;
    uint64_t mask0;
    const char* name1;
    uint64_t mask1;
    const char* message;
};

class Problem : public ::testing::TestWithParam<ProblemCase> {};

// List order comes first, then name before signal within a bus: in {"Data", 0, " ", 0} the missing
// signal of the first bus outranks the blank name of the second.
TEST_P(Problem, TheFirstFailingBusSpeaks) {
    BusList list(2);
    list[0].name = GetParam().name0;
    list[0].mask = GetParam().mask0;
    list[1].name = GetParam().name1;
    list[1].mask = GetParam().mask1;
    EXPECT_EQ(BusSetupProblem(list), GetParam().message);
}

// An empty message means the list is accepted, even with duplicate names. Bit 40 makes the mask
// nonzero but does not count as a signal.
INSTANTIATE_TEST_SUITE_P(Cases, Problem,
                         ::testing::Values(ProblemCase{"Data", 1, "Clk", 2, ""},
                                           ProblemCase{"   ", 1, "Clk", 2, kBusNeedsName},
                                           ProblemCase{"", 1, "Clk", 2, kBusNeedsName},
                                           ProblemCase{"Data", 0, "Clk", 2, kBusNeedsSignal},
                                           ProblemCase{"Data", 1, " ", 0, kBusNeedsName},
                                           ProblemCase{"Data", 0, " ", 0, kBusNeedsSignal},
                                           ProblemCase{" x ", uint64_t{1} << 40, "Clk", 2, kBusNeedsSignal},
                                           ProblemCase{"Same", 1, "Same", 2, ""}));

}  // namespace
