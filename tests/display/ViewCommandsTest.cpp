// SPDX-License-Identifier: GPL-3.0-or-later
// The view's command rules without widgets: mark command ranges, scrolling to a mark, the
// rate under compression, which menu a hit opens and what its entries act on.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "display/ViewCommands.h"

namespace {

// The one is widened to 64 bits before the shift; a plain int would overflow for the higher
// signals. s must lie in 0 … 63.
constexpr uint64_t Bit(int s) {
    return uint64_t{1} << s;
}

using display::ContextMenuKind;
using display::MarkCommand;

TEST(ViewCommands, MarkCommandRanges) {
    struct Case {
        int command;
        MarkCommand::Kind kind;
        int mark;
    };
    // Scroll commands count marks from 9001 (9499 - 9001 = 498) and set commands from 9500 (9501 -
    // 9500 = 1). The cases sit on the borders: 9000 and 10000 belong to neither range, and a
    // command that is no mark command gives mark -1.
    const Case cases[] = {
        {9000, MarkCommand::kNone, -1},    {9001, MarkCommand::kScrollTo, 0},
        {9003, MarkCommand::kScrollTo, 2}, {9499, MarkCommand::kScrollTo, 498},
        {9500, MarkCommand::kSet, 0},      {9501, MarkCommand::kSet, 1},
        {10000, MarkCommand::kNone, -1},   {7001, MarkCommand::kNone, -1},
    };
    for (const Case& c : cases) {
        const MarkCommand m = display::DecodeMarkCommand(c.command);
        EXPECT_EQ(m.kind, c.kind) << c.command;
        EXPECT_EQ(m.mark, c.mark) << c.command;
    }
}

TEST(ViewCommands, ScrollToMarkKeepsTheCursorInTheCapture) {
    struct Case {
        int64_t mark, count, cursor;
    };
    // The cursor is held in 0 … count - 1: 5000 of 2048 samples gives 2047, and so does 2048
    // itself, one past the end. An empty capture gives 0, not the -1 that count - 1 would be.
    const Case cases[] = {{1004, 2048, 1004}, {5000, 2048, 2047},          {-3, 2048, 0},
                          {2048, 2048, 2047}, {3000000, 5000000, 3000000}, {10, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(display::ScrollToMarkCursor(c.mark, c.count), c.cursor) << c.mark;
}

TEST(ViewCommands, CompressionRaisesTheRateToAtLeast200MS) {
    struct Case {
        int index;
        bool compressed;
        int allowed;
    };
    // With 18 rates the index is held in 0 … 17, compressed or not: 25 gives 17 and -1 gives 0.
    // Compression only lifts the lower end to index 2, so 10 passes through unchanged.
    const Case cases[] = {{0, true, 2},  {1, true, 2},    {2, true, 2},   {10, true, 10},
                          {0, false, 0}, {17, false, 17}, {25, true, 17}, {-1, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(display::AllowedRateIndex(c.index, c.compressed, 18), c.allowed) << c.index << c.compressed;
}

TEST(ViewCommands, HitCodeChoosesTheMenu) {
    const std::pair<int, ContextMenuKind> cases[] = {
        {display::kHitNothing, ContextMenuKind::kNone}, {display::kHitExpandBox, ContextMenuKind::kNone},
        {display::kHitRowName, ContextMenuKind::kRow},  {display::kHitSubRow, ContextMenuKind::kNone},
        {display::kHitWave, ContextMenuKind::kWave},    {display::kHitSplitter, ContextMenuKind::kNone},
        {display::kHitMark, ContextMenuKind::kMark},
    };
    for (const auto& [code, kind] : cases) EXPECT_EQ(display::ContextMenuFor(code), kind) << code;
}

// Rows: bus 0 (A0, A1) at 40 … 70 expanded with sub-rows to 116, a one-signal bus at
// 116 … 146, a decoded row at 146 … 176; marks M1 at 1004 (x 560) and M2 at 1044 (x 640).
struct TargetFixture : ::testing::Test, LayoutFixture {
    int decodedItem = -1;
    TargetFixture() {
        AddBus(Bit(2) | Bit(4), kLsbOnTop, kStyleDigital, 30, true);
        AddBus(Bit(3));
        list.Insert(kItemDecoder, 0, -1, 30, 0, Rgb(255, 0, 0), 0);
        decodedItem = list.Count() - 1;
        marks.Reset();
        Rebuild();
        // Puts sample 1024 at x 600 with 2 pixels per sample, which gives the marks their places:
        // 1004 is 20 samples to the left, 600 - 40 = 560, and 1044 lies at 640.
        TwoPixelsPerSample(1024);
    }
};

TEST_F(TargetFixture, EachHitRecordsWhatItsMenuActsOn) {
    // x 50 is on the row's name and y 55 inside 40 … 70. The target keeps the bus's id together
    // with the row's index in the list; the next test shows why both are needed.
    const display::ContextTarget bus = display::TakeContextTarget(layout, {50, 55});
    EXPECT_EQ(bus.menu, ContextMenuKind::kRow);
    EXPECT_EQ(bus.busId, signals.buses[0].id);
    EXPECT_EQ(bus.item, 0);

    // y 130 lies in the second bus's row, 116 … 146. Its list index is 1, although the first bus's
    // sub-rows are drawn between the two: sub-rows do not count as list items.
    const display::ContextTarget single = display::TakeContextTarget(layout, {50, 130});
    EXPECT_EQ(single.menu, ContextMenuKind::kRow);
    EXPECT_EQ(single.busId, signals.buses[1].id);
    EXPECT_EQ(single.item, 1);

    EXPECT_EQ(display::TakeContextTarget(layout, {50, 80}).menu, ContextMenuKind::kNone);   // sub-row
    EXPECT_EQ(display::TakeContextTarget(layout, {50, 160}).menu, ContextMenuKind::kNone);  // decoded row
    EXPECT_EQ(display::TakeContextTarget(layout, {10, 55}).menu, ContextMenuKind::kNone);   // expand box
    EXPECT_EQ(display::TakeContextTarget(layout, {50, 20}).menu, ContextMenuKind::kNone);   // ruler

    // 160 pixels right of M2, so no mark is near enough to take the hit.
    const display::ContextTarget wave = display::TakeContextTarget(layout, {800, 300});
    EXPECT_EQ(wave.menu, ContextMenuKind::kWave);
    EXPECT_EQ(wave.point, (display::Point{800, 300}));

    // M2 is drawn at x 640; a point 2 pixels beside it still counts as a hit on the mark.
    const display::ContextTarget mark = display::TakeContextTarget(layout, {642, 300});
    EXPECT_EQ(mark.menu, ContextMenuKind::kMark);
    EXPECT_EQ(mark.markId, marks.marks[1].id);
}

TEST_F(TargetFixture, ATargetThatHasGoneIsFoundNoMore) {
    const display::ContextTarget bus = display::TakeContextTarget(layout, {50, 130});
    ASSERT_NE(display::TargetBus(bus, signals), nullptr);
    EXPECT_EQ(display::TargetItem(bus, list), 1);
    // The first bus is deleted while the menu is open: the second moves up to index 0, and
    // the target still names it, not whatever lies at its old place.
    SignalTable::DeleteBus(signals.buses, signals.buses[0].id);
    // DeleteBus is given only the bus table, so the row list has to be shortened separately to
    // match it.
    list.Remove(0);
    // The lookup goes by id, so it returns the bus at its new address. A pointer or index kept
    // from the time of the click would be wrong after the deletion.
    EXPECT_EQ(display::TargetBus(bus, signals), &signals.buses[0]);
    EXPECT_EQ(display::TargetItem(bus, list), -1);  // its row moved: no row is coloured
    // Index 0 now holds the target's own bus; once that is deleted, the lookup gives null instead
    // of a neighbour.
    SignalTable::DeleteBus(signals.buses, signals.buses[0].id);
    EXPECT_EQ(display::TargetBus(bus, signals), nullptr);

    // The layout has not been rebuilt since the rows went, and the marks were not touched, so M1
    // is still hit at x 560.
    const display::ContextTarget mark = display::TakeContextTarget(layout, {560, 300});
    EXPECT_EQ(display::TargetMark(mark, marks), 0);
    marks.DeleteMark(0);
    // M2 has moved up to index 0, the place M1 had; the lookup must answer -1 and not hand back
    // M2.
    EXPECT_EQ(display::TargetMark(mark, marks), -1);
    // A target of another menu names no bus, row or mark.
    const display::ContextTarget wave = display::TakeContextTarget(layout, {800, 300});
    EXPECT_EQ(display::TargetBus(wave, signals), nullptr);
    EXPECT_EQ(display::TargetItem(wave, list), -1);
    EXPECT_EQ(display::TargetMark(wave, marks), -1);
}

TEST(ViewCommands, RowMenuChecksFollowTheBus) {
    BusEntry bus;
    // A null bus, which is what TargetBus returns for one that has gone, gives -1 in all three
    // fields and is not dereferenced.
    const display::RowMenuChecks none = display::RowChecksFor(nullptr);
    EXPECT_EQ(none.format, -1);
    EXPECT_EQ(none.order, -1);
    EXPECT_EQ(none.style, -1);
    struct Case {
        int32_t format;
        uint8_t order, style;
    };
    // One bus object is rewritten for each case, so the checks must come from its present values;
    // the three fields are varied in different combinations to show that none is taken from
    // another.
    for (const Case c :
         {Case{kFormatBinary, kMsbOnTop, kStyleAnalog}, Case{kFormatDecimal, kLsbOnTop, kStyleDigital},
          Case{kFormatHex, kMsbOnTop, kStyleDigital}}) {
        bus.format = c.format;
        bus.order = c.order;
        bus.style = c.style;
        const display::RowMenuChecks checks = display::RowChecksFor(&bus);
        EXPECT_EQ(checks.format, c.format);
        EXPECT_EQ(checks.order, c.order);
        EXPECT_EQ(checks.style, c.style);
    }
}

TEST(ViewCommands, ShowChecksFollowTheSettingsAndTheBar) {
    DisplaySettings s;
    s.showGrid = 0;
    s.showMark = 0;
    // Only grid and mark were switched off, so the trigger tick comes from the default settings.
    // The measurement tick follows the second argument: the same settings with false clear it
    // below.
    const display::ShowChecks checks = display::ShowChecksFor(s, true);
    EXPECT_FALSE(checks.grid);
    EXPECT_TRUE(checks.trigger);
    EXPECT_FALSE(checks.mark);
    EXPECT_TRUE(checks.measurement);
    EXPECT_FALSE(display::ShowChecksFor(s, false).measurement);
}

}  // namespace
