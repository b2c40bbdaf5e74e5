// SPDX-License-Identifier: GPL-3.0-or-later
// The document's display items and the display settings' zoom.
#include <gtest/gtest.h>

#include "base/DisplayList.h"
#include "base/SignalTable.h"

namespace {

// Exercises the ordered list of display items and the zoom settings. This helper reduces a list to
// its item ids, so that a test can compare the order after moves, inserts and removals in one
// step. The last list test matches the items against a signal table, and the zoom test needs no
// list at all.
std::vector<int> Ids(const DisplayList& l) {
    std::vector<int> v;
    for (const auto& it : l.items) v.push_back(it.id);
    return v;
}

DisplayList FiveItems() {
    DisplayList l;
    // Index −1 appends, so ids and positions agree at the start.
    for (int i = 0; i < 5; ++i) l.Insert(kItemBus, i, -1, 23, 0, 0, 0);
    return l;
}

}  // namespace

TEST(DisplayList, ResetAndDefaults) {
    DisplayItem fresh;
    EXPECT_EQ(fresh.height, 30);
    EXPECT_EQ(fresh.colour, Rgb(0, 255, 0));
    DisplayList l;
    l.Reset();
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l.items[0].height, 23);
    EXPECT_EQ(l.items[0].expanded, 1);
    EXPECT_EQ(l.items[0].colour, Rgb(0, 255, 255));
}

TEST(DisplayList, Move) {
    // The target is the item's index in the finished list: moving 1 to 3 gives 0, 2, 3, 1, 4. A
    // source outside the list changes nothing.
    const struct {
        int from, to;
        std::vector<int> ids;
    } cases[] = {{4, 1, {0, 4, 1, 2, 3}}, {1, 3, {0, 2, 3, 1, 4}}, {0, 4, {1, 2, 3, 4, 0}},
                 {2, 2, {0, 1, 2, 3, 4}}, {5, 1, {0, 1, 2, 3, 4}}, {-1, 0, {0, 1, 2, 3, 4}}};
    for (const auto& c : cases) {
        DisplayList l = FiveItems();
        l.Move(c.from, c.to);
        EXPECT_EQ(Ids(l), c.ids) << c.from << "->" << c.to;
    }
}

TEST(DisplayList, InsertRemoveExpandBounds) {
    DisplayList l = FiveItems();
    l.Insert(kItemDecoder, 9, 0, 23, 1, 0, 0);
    EXPECT_EQ(l.items[0].id, 9);
    // Six items end at index 5, so 6 is the first index out of range and is ignored, as −1 is.
    l.Remove(6);
    l.Remove(-1);
    EXPECT_EQ(l.Count(), 6);
    l.SetExpanded(6, 1);
    l.Remove(0);
    EXPECT_EQ(Ids(l), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(l.BusItemCount(), 5);
}

TEST(DisplayList, SyncWithBuses) {
    SignalTable t;  // Bus0, id 0
    SignalTable::AddBus(t.buses, 4, 0, 1, 2);
    DisplayList l;
    l.Insert(kItemBus, 7, -1, 40, 0, 0, 0);      // bus 7 is gone
    // Shares id 0 with a bus but is of another kind, so it neither goes nor counts as that bus's
    // item.
    l.Insert(kItemDecoder, 0, -1, 40, 0, 0, 0);  // decoders stay
    l.Insert(kItemBus, 1, -1, 40, 0, 0, 0);
    const uint64_t before = l.Revision();
    l.SyncWithBuses(t, Rgb(0, 0, 255));
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.items[0].kind, kItemDecoder);
    EXPECT_EQ(l.items[1].id, 1);
    // Bus 0 had no item; it is appended with height 23 and the colour passed in, while the
    // surviving items keep their order.
    EXPECT_EQ(l.items[2].id, 0);
    EXPECT_EQ(l.items[2].height, 23);
    EXPECT_EQ(l.items[2].colour, Rgb(0, 0, 255));
    EXPECT_NE(l.Revision(), before);
}

TEST(DisplaySettings, ZoomClampsPerMode) {
    DisplaySettings d;
    // Zoom runs from 0 to 29, and SetZoom returns the value after clamping.
    EXPECT_EQ(d.SetZoom(kTimeBaseTime, 35), 29);
    EXPECT_EQ(d.zoomTime, 29);
    EXPECT_EQ(d.SetZoom(kTimeBaseTime, -1), 0);
    EXPECT_EQ(d.GetZoom(kTimeBaseSamples), 5);
    d.SetZoom(kTimeBaseSamples, 7);
    EXPECT_EQ(d.zoomSample, 7);
    // Each time base has its own zoom, so setting the one for samples leaves the one for time at
    // 0.
    EXPECT_EQ(d.zoomTime, 0);
    EXPECT_EQ(d.GetZoom(kTimeBaseTime), 0);
    d.ResetDisplay();
    EXPECT_EQ(d.GetZoom(kTimeBaseTime), 1);
    EXPECT_EQ(d.furtherFactor, 0.7f);
}
