// SPDX-License-Identifier: GPL-3.0-or-later
// The row and mark commands of the view on the document: each changes its bus, row or
// mark, and does nothing once that has gone.
#include <gtest/gtest.h>

#include "document/CLADoc.h"
#include "document/ViewEdits.h"

namespace {

// Builds the target that a context menu on a row would carry and hands it to the edit functions,
// which look up the bus or row in the document. Their result tells whether the edit was made, and
// the tests then read the document to confirm it. Marks are edited by id in the same way, without
// a target.
display::ContextTarget RowTarget(int busId, int item) {
    display::ContextTarget t;
    t.menu = display::ContextMenuKind::kRow;
    t.busId = busId;
    t.item = item;
    return t;
}

struct ViewEdits : ::testing::Test {
    CLADoc doc;
    int busId = 0;
    // Takes the id from the document instead of assuming one. This needs a new CLADoc to have a
    // bus already.
    ViewEdits() { busId = doc.signalTable.buses[0].id; }
};

TEST_F(ViewEdits, FormatOrderAndStyleGoToTheBus) {
    const display::ContextTarget t = RowTarget(busId, 0);
    struct Case {
        int format, order, style;
    };
    for (const Case c :
         {Case{kFormatDecimal, kMsbOnTop, kStyleAnalog}, Case{kFormatBinary, kLsbOnTop, kStyleDigital},
          Case{kFormatHex, kMsbOnTop, kStyleDigital}}) {
        // One snapshot serves both checks: the format must leave the revision alone, so it is
        // still the current value when the order is set.
        const uint64_t before = doc.rows.Revision();
        EXPECT_TRUE(SetTargetBusFormat(doc, t, c.format));
        EXPECT_EQ(doc.rows.Revision(), before);  // the rows stay as they are
        EXPECT_TRUE(SetTargetBusOrder(doc, t, c.order));
        EXPECT_NE(doc.rows.Revision(), before);  // sub-rows change order
        EXPECT_TRUE(SetTargetBusStyle(doc, t, c.style));
        const BusEntry& bus = doc.signalTable.buses[0];
        EXPECT_EQ(bus.format, c.format);
        EXPECT_EQ(bus.order, c.order);
        EXPECT_EQ(bus.style, c.style);
    }
    // Values outside each range are refused, and the format stays at hex from the last case.
    EXPECT_FALSE(SetTargetBusFormat(doc, t, 3));
    EXPECT_FALSE(SetTargetBusOrder(doc, t, 2));
    EXPECT_FALSE(SetTargetBusStyle(doc, t, -1));
    EXPECT_EQ(doc.signalTable.buses[0].format, kFormatHex);
}

TEST_F(ViewEdits, RowColourIsPresetAndSet) {
    const display::ContextTarget t = RowTarget(busId, 0);
    // The result is optional, so an empty one would fail this comparison too.
    ASSERT_EQ(TargetItemColour(doc, t), doc.rows.items[0].colour);
    const uint64_t before = doc.rows.Revision();
    EXPECT_TRUE(SetTargetItemColour(doc, t, Rgb(1, 2, 3)));
    EXPECT_EQ(doc.rows.items[0].colour, Rgb(1, 2, 3));
    EXPECT_NE(doc.rows.Revision(), before);
}

TEST_F(ViewEdits, ABusDeletedWhileItsMenuWasOpenIsLeftAlone) {
    const display::ContextTarget t = RowTarget(busId, 0);
    // Adding a bus before the deletion makes sure that buses[0] still exists afterwards.
    SignalTable::AddBus(doc.signalTable.buses, 0x30, kLsbOnTop, kStyleDigital, kFormatHex);
    SignalTable::DeleteBus(doc.signalTable.buses, busId);
    // The two calls above change only the bus list, so the rows have to be brought in line with
    // it. Bus 0 and row 0 then still exist, and just the id in the target tells that its bus has
    // gone: an edit by position would hit the wrong one.
    doc.SyncRowsWithBuses();
    // A copy, so that the checks below compare with the state before the refused edits.
    const BusEntry before = doc.signalTable.buses[0];
    const uint32_t colour = doc.rows.items[0].colour;
    EXPECT_FALSE(SetTargetBusFormat(doc, t, kFormatDecimal));
    EXPECT_FALSE(SetTargetBusOrder(doc, t, kMsbOnTop));
    EXPECT_FALSE(SetTargetBusStyle(doc, t, kStyleAnalog));
    EXPECT_FALSE(TargetItemColour(doc, t).has_value());
    EXPECT_FALSE(SetTargetItemColour(doc, t, Rgb(9, 9, 9)));
    EXPECT_EQ(doc.signalTable.buses[0].format, before.format);
    EXPECT_EQ(doc.signalTable.buses[0].order, before.order);
    EXPECT_EQ(doc.signalTable.buses[0].style, before.style);
    EXPECT_EQ(doc.rows.items[0].colour, colour);
}

TEST_F(ViewEdits, MarksAreFoundByIdOrNotAtAll) {
    // A new document starts with two marks, and the lines below index both.
    ASSERT_EQ(doc.marks.marks.size(), 2u);
    // Ids are copied out because positions shift: once the first mark is deleted, the second one
    // moves from index 1 to index 0.
    const int32_t m1 = doc.marks.marks[0].id, m2 = doc.marks.marks[1].id;
    EXPECT_TRUE(SetMarkSample(doc, m2, 1500));
    EXPECT_EQ(doc.marks.marks[1].position, 1500);
    EXPECT_TRUE(DeleteMarkById(doc, m1));
    ASSERT_EQ(doc.marks.marks.size(), 1u);
    EXPECT_EQ(doc.marks.marks[0].id, m2);
    // An edit by index 0 would move the second mark to 7 here.
    EXPECT_FALSE(SetMarkSample(doc, m1, 7));  // deleted meanwhile: M2 keeps its place
    EXPECT_FALSE(DeleteMarkById(doc, m1));
    EXPECT_EQ(doc.marks.marks[0].position, 1500);
    EXPECT_EQ(doc.marks.marks.size(), 1u);
}

}  // namespace
