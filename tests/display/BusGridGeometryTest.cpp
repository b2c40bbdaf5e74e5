// SPDX-License-Identifier: GPL-3.0-or-later
// The bus membership grid's cells and clicks: group labels, bus selection, cell toggles,
// the scroll range and the name hit test, on a grid 100 + 34 × 20 = 780 pixels wide.
#include <gtest/gtest.h>

#include "display/BusGridGeometry.h"

namespace {

using display::BusGridClick;
using display::BusGridGeometry;

constexpr int kWidth = 780;  // cell width 20: ACLK 100–120, BCLK 120–140, A0 140–160, B0 460–480
constexpr uint64_t Bit(int s) {
    return uint64_t{1} << s;
}
constexpr uint64_t kAllA = 0x155555554ull;  // even indices 2 … 32
constexpr uint64_t kAllB = 0x2AAAAAAA8ull;  // odd indices 3 … 33
constexpr uint64_t kClocks = 0x3;

struct GroupCase {
    const char* what;
    int x;  // in the group's label, upper half of the header
    uint64_t before;
    uint64_t after;
};

class GroupClick : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupClick, TogglesTheWholeGroupOfTheSelectedBus) {
    BusGridGeometry g;
    g.Layout(kWidth);
    BusList list(2);
    list[1].mask = GetParam().before;
    int selected = 1;
    BusGridClick(g, list, selected, 0, GetParam().x, 5);
    EXPECT_EQ(list[1].mask, GetParam().after);
    EXPECT_EQ(list[0].mask, 0u);
    EXPECT_EQ(selected, 1);
}

INSTANTIATE_TEST_SUITE_P(Labels, GroupClick,
                         ::testing::Values(GroupCase{"A removes A3 alone", 300, Bit(8), 0},
                                           GroupCase{"A adds all sixteen", 300, 0, kAllA},
                                           GroupCase{"A keeps other groups", 300, Bit(0) | Bit(3),
                                                     Bit(0) | Bit(3) | kAllA},
                                           GroupCase{"CLK adds both clocks", 110, Bit(2), Bit(2) | kClocks},
                                           GroupCase{"CLK removes both when one is in", 130, Bit(1), 0},
                                           GroupCase{"B adds all sixteen", 700, kAllA, kAllA | kAllB}));

TEST(BusGridClickTest, GroupLabelsDoNothingWithoutASelectedBus) {
    BusGridGeometry g;
    g.Layout(kWidth);
    BusList list(1);
    for (int x : {110, 300, 700}) {
        int selected = -1;
        BusGridClick(g, list, selected, 0, x, 5);
        EXPECT_EQ(list[0].mask, 0u);
        EXPECT_EQ(selected, -1);
    }
}

struct RowCase {
    int y;
    int firstVisible;
    int selected;    // after a click in the name column; -1 keeps the previous (here 0)
    int toggledBus;  // after a click on ACLK's cell at that y; -1 none
};

class RowClick : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowClick, RowsExcludeTheirTopEdge) {
    BusGridGeometry g;
    g.Layout(kWidth);
    BusList list(4);
    int selected = 0;
    BusGridClick(g, list, selected, GetParam().firstVisible, 50, GetParam().y);
    EXPECT_EQ(selected, GetParam().selected == -1 ? 0 : GetParam().selected);
    BusGridClick(g, list, selected, GetParam().firstVisible, 110, GetParam().y);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(list[b].mask, b == GetParam().toggledBus ? Bit(0) : 0u) << "bus " << b;
}

INSTANTIATE_TEST_SUITE_P(Rows, RowClick,
                         ::testing::Values(RowCase{35, 0, 0, 0},      // first row, just below the header
                                           RowCase{50, 0, 0, 0},      // first row's last pixel
                                           RowCase{51, 0, -1, -1},    // second row's top edge: no row
                                           RowCase{52, 0, 1, 1},      // second row
                                           RowCase{52, 2, 3, 3},      // scrolled by two buses
                                           RowCase{86, 0, 3, 3},      // fourth row
                                           RowCase{104, 0, -1, -1},   // below the last bus
                                           RowCase{25, 0, -1, -1}));  // header's lower half

TEST(BusGridClickTest, CellColumnsFollowTheDisplayGroups) {
    BusGridGeometry g;
    g.Layout(kWidth);
    BusList list(1);
    int selected = 0;
    struct {
        int x;
        int signal;
    } cells[] = {{110, 0}, {130, 1}, {150, 2}, {170, 4}, {450, 32}, {470, 3}, {770, 33}};
    for (auto c : cells) {
        list[0].mask = 0;
        BusGridClick(g, list, selected, 0, c.x, 40);
        EXPECT_EQ(list[0].mask, Bit(c.signal)) << "x " << c.x;
    }
}

struct RangeCase {
    int height;
    int buses;
    int range;
};

class ScrollRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ScrollRange, IsOneMoreThanTheOverflowingRows) {
    EXPECT_EQ(display::BusGridScrollRange(GetParam().height, GetParam().buses), GetParam().range);
}

INSTANTIATE_TEST_SUITE_P(Heights, ScrollRange,
                         ::testing::Values(RangeCase{34 + 8 * 17, 12, 5}, RangeCase{34 + 8 * 17, 8, 0},
                                           RangeCase{34 + 8 * 17, 9, 2}, RangeCase{34 + 8 * 17 + 16, 9, 2},
                                           RangeCase{34 + 8 * 17, 0, 0}));

TEST(BusGridHitNameTest, OnlyNamesOfVisibleBuses) {
    EXPECT_EQ(display::BusGridHitName(50, 40, 3, 0), 0);
    EXPECT_EQ(display::BusGridHitName(50, 84, 3, 0), 0);
    EXPECT_EQ(display::BusGridHitName(50, 85, 3, 0), -1);  // below the third bus
    EXPECT_EQ(display::BusGridHitName(50, 60, 3, 2), -1);  // one visible bus only
    EXPECT_EQ(display::BusGridHitName(100, 40, 3, 0), -1);
    EXPECT_EQ(display::BusGridHitName(50, 34, 3, 0), -1);
}

}  // namespace
