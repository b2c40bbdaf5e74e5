// SPDX-License-Identifier: GPL-3.0-or-later
// The Bus Setup dialog on the real widgets: buses created, renamed, deleted and regrouped
// in the working copy only until Ok, the checks before Ok, the grid's clicks and scroll bar.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "common/DialogTestSupport.h"
#include "document/BusSetupRules.h"
#include "document/CLADoc.h"
#include "ui/display/CBusGrid.h"
#include "ui/document/CBusSetupDlg.h"
#include "ui/document/CRenameEdit.h"

namespace {

constexpr uint64_t Bit(int s) {
    return uint64_t{1} << s;
}

// Two buses, "Data" of A0 and A1 and "Clk" of ACLK; the grid is 780 wide, so the cell width is
// 20: ACLK 100–120, A0 140–160, B0 460–480; row k spans 34 + 17k … 51 + 17k.
struct BusSetup : ::testing::Test, WithTestApp {
    // The buses already present are removed so that the row and cell positions above hold.
    // `before` is copied last and is what the tests compare with to show that the buses in force
    // did not change.
    BusSetup() {
        doc.signalTable.ClearBuses();
        SignalTable::AddNamedBus(doc.signalTable.buses, Bit(2) | Bit(4), kLsbOnTop, kStyleDigital, kFormatHex,
                                 "Data");
        SignalTable::AddNamedBus(doc.signalTable.buses, Bit(0), kLsbOnTop, kStyleDigital, kFormatHex, "Clk");
        doc.rows.Clear();
        doc.SyncRowsWithBuses();
        before = doc.signalTable.buses;
    }
    // The fixed height gives the grid its 34-pixel header and eight rows of 17. The events are
    // processed so that the new size is in effect before a test clicks by coordinates. The
    // caller's dialog is a local variable, so it is destroyed before the fixture's document.
    std::unique_ptr<CBusSetupDlg> Open(int selection = 0) {
        auto d = std::make_unique<CBusSetupDlg>(doc, selection);
        d->show();
        d->Grid()->setFixedSize(780, 34 + 8 * 17);
        QCoreApplication::processEvents();
        return d;
    }
    static std::vector<std::string> Names(const BusList& list) {
        std::vector<std::string> n;
        for (const BusEntry& b : list) n.push_back(b.name);
        return n;
    }

    // Texts of the messages put up during a test: accepted edits must leave none, a refused Ok
    // exactly one.
    DialogMessages messages;
    CLADoc doc;
    BusList before;
};

// An edit step on the open dialog, then Ok or Cancel.
struct EditCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(CBusSetupDlg&)> edit;
    // Whether the dialog is closed with Ok (true) or Cancel (false).
    bool ok;
    std::vector<std::string> names;  // of `buses` afterwards
    std::vector<uint64_t> masks;
};

class BusSetupEdits : public BusSetup, public ::testing::WithParamInterface<EditCase> {};

// The edits go to the working copy, `editBuses`, so the names in `buses` must still be the old
// ones until a button closes the dialog. Ok takes the copy over and Cancel drops it; the expected
// names and masks are listed in bus order.
TEST_P(BusSetupEdits, ReachTheBusesOnlyOnOk) {
    auto d = Open();
    GetParam().edit(*d);
    EXPECT_EQ(Names(doc.signalTable.buses), Names(before)) << "changed before the dialog closed";
    QTest::mouseClick(GetParam().ok ? d->OkButton() : d->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_EQ(Names(doc.signalTable.buses), GetParam().names);
    std::vector<uint64_t> masks;
    for (const BusEntry& b : doc.signalTable.buses) masks.push_back(b.mask);
    EXPECT_EQ(masks, GetParam().masks);
    // The display list follows the buses in force.
    int busRows = 0;
    // The comparison adds 1 for each bus item; the display list must have exactly one per bus,
    // also after an add or a delete.
    for (const DisplayItem& it : doc.rows.items) busRows += it.kind == kItemBus;
    EXPECT_EQ(busRows, static_cast<int>(doc.signalTable.buses.size()));
}

// Relies on there being exactly two buses, so that the new one is the third row. Its y of 34 + 34
// + 8 = 76 is mid-row, and x 470 is the middle of the B0 cell.
void AddB0Bus(CBusSetupDlg& d) {
    QTest::mouseClick(d.AddButton(), Qt::LeftButton);
    ClickAt(*d.Grid(), {470, 34 + 2 * 17 + 8});  // B0 of the new third row
}
// Return confirms the text, but the dialog takes it over only at its next tick, and this helper
// does not wait for that. A failed ASSERT leaves only this helper, not the calling test.
void Rename(CBusSetupDlg& d, QPoint at, const char* text) {
    DoubleClickAt(*d.Grid(), at);
    ASSERT_TRUE(d.RenameEditor()->isVisible());
    d.RenameEditor()->Edit()->setText(text);
    QTest::keyClick(d.RenameEditor()->Edit(), Qt::Key_Return);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BusSetupEdits,
    ::testing::Values(
        EditCase{
            "AddWithSignal", AddB0Bus, true, {"Data", "Clk", "NewBus1"}, {Bit(2) | Bit(4), Bit(0), Bit(3)}},
        EditCase{"AddCancelled", AddB0Bus, false, {"Data", "Clk"}, {Bit(2) | Bit(4), Bit(0)}},
        EditCase{"DeleteSecond",
                 [](CBusSetupDlg& d) {
                     // y 59 is in the second row and x 50 in the name column: this selects Clk,
                     // the bus that Delete then removes.
                     ClickAt(*d.Grid(), {50, 34 + 17 + 8});
                     QTest::mouseClick(d.DeleteButton(), Qt::LeftButton);
                 },
                 true,
                 {"Data"},
                 {Bit(2) | Bit(4)}},
        EditCase{"RenameThenOkBeforeTheTick",
                 [](CBusSetupDlg& d) {
                     // Ok is clicked with the new name confirmed but not yet taken over by the
                     // tick, so Ok has to take it over itself.
                     Rename(d, {50, 42}, "Port");
                 },
                 true,
                 {"Port", "Clk"},
                 {Bit(2) | Bit(4), Bit(0)}},
        EditCase{"RenameCancelled",
                 [](CBusSetupDlg& d) {
                     Rename(d, {50, 42}, "Port");
                 },
                 false,
                 {"Data", "Clk"},
                 {Bit(2) | Bit(4), Bit(0)}},
        EditCase{"RegroupA",
                 [](CBusSetupDlg& d) {
                     // A group label acts on the selected bus, so Clk is selected first. The
                     // sixteen A signals are the even bits 2 to 32, together 0x155555554, and they
                     // join the ACLK bit that Clk already has.
                     ClickAt(*d.Grid(), {50, 34 + 17 + 8});  // select Clk
                     ClickAt(*d.Grid(), {300, 5});           // group label A: add all sixteen
                     // A cell click toggles the signal in the row that was clicked: A0 is a member
                     // of Data, so it is taken out and A1 (bit 4) remains.
                     ClickAt(*d.Grid(), {150, 42});          // A0 out of Data
                 },
                 true,
                 {"Data", "Clk"},
                 {Bit(4), Bit(0) | 0x155555554ull}},
        EditCase{"EverythingCancelled",
                 [](CBusSetupDlg& d) {
                     // Several kinds of edit pile up in the working copy, and one Cancel must
                     // discard them together.
                     AddB0Bus(d);
                     Rename(d, {50, 42}, "Port");
                     QTest::mouseClick(d.DeleteButton(), Qt::LeftButton);
                     ClickAt(*d.Grid(), {110, 5});
                 },
                 false,
                 {"Data", "Clk"},
                 {Bit(2) | Bit(4), Bit(0)}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::function<void(CBusSetupDlg&)> edit;
    // The exact text expected, compared with the one message shown.
    const char* message;
};

class BusSetupRefused : public BusSetup, public ::testing::WithParamInterface<RefusedCase> {};

// A failed check must leave the dialog open with its edits and the buses in force unchanged, so
// the user can correct the entry and press Ok again.
TEST_P(BusSetupRefused, SaysWhyAndStaysOpen) {
    auto d = Open();
    GetParam().edit(*d);
    QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    // Exactly one message, and a guard for the index below.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0].toStdString(), GetParam().message);
    EXPECT_EQ(Names(doc.signalTable.buses), Names(before));
}

INSTANTIATE_TEST_SUITE_P(Checks, BusSetupRefused,
                         ::testing::Values(RefusedCase{"BlankName",
                                                       [](CBusSetupDlg& d) {
                                                           // Three spaces rather than an empty text: a name of
                                                           // blanks counts as no name.
                                                           Rename(d, {50, 42}, "   ");
                                                       },
                                                       kBusNeedsName},
                                           RefusedCase{"LastSignalRemoved",
                                                       [](CBusSetupDlg& d) {
                                                           // The ACLK cell of the second row: Clk's only signal
                                                           // is toggled off, which leaves its mask 0.
                                                           ClickAt(*d.Grid(), {110, 34 + 17 + 8});
                                                       },
                                                       kBusNeedsSignal},
                                           RefusedCase{"NewBusWithoutSignal",
                                                       [](CBusSetupDlg& d) {
                                                           // A new bus starts without signals, so Ok is refused
                                                           // until one is chosen.
                                                           QTest::mouseClick(d.AddButton(), Qt::LeftButton);
                                                       },
                                                       kBusNeedsSignal}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusSetup, OpensWithTheCallersSelectionAndTexts) {
    auto d = Open(1);
    EXPECT_EQ(d->windowTitle(), "Bus");
    EXPECT_EQ(d->AddButton()->text(), "Add");
    EXPECT_EQ(d->OkButton()->text(), "Ok");
    // The index passed to the constructor is the selected row, counted from 0, so this is Clk.
    EXPECT_EQ(d->Grid()->selectedBus, 1);
}

TEST_F(BusSetup, ATwelveBusListScrollsByFive) {
    for (int i = 0; i < 10; ++i)
        SignalTable::AddBus(doc.signalTable.buses, Bit(i), kLsbOnTop, kStyleDigital, kFormatHex);
    auto d = Open();
    // The range depends on how many rows fit, and Open set the grid's height only after the dialog
    // was built.
    d->UpdateScrollBar();
    EXPECT_TRUE(d->ScrollBar()->isVisible());
    EXPECT_EQ(d->ScrollBar()->minimum(), 0);
    // Twelve buses over eight rows would need 4 steps; the range goes one further, so the last
    // position shows seven buses and an empty row.
    EXPECT_EQ(d->ScrollBar()->maximum(), 5);
    d->ScrollBar()->setValue(4);
    EXPECT_EQ(d->Grid()->firstVisibleBus, 4);
    ClickAt(*d->Grid(), {50, 42});
    // The top row is the bus at `firstVisibleBus`, so the click at y 42 selects bus 4 + 0.
    EXPECT_EQ(d->Grid()->selectedBus, 4);
}

// Scrolled down, then a bus deleted so that all fit: the bar goes and the list shows its
// first bus again, which a click on the top row selects.
TEST_F(BusSetup, DeletingDownToAFullViewShowsTheFirstBusAgain) {
    for (int i = 0; i < 7; ++i)
        SignalTable::AddBus(doc.signalTable.buses, Bit(i), kLsbOnTop, kStyleDigital, kFormatHex);
    auto d = Open();
    d->UpdateScrollBar();
    // Nine buses give 9 - 8 + 1 = 2.
    ASSERT_EQ(d->ScrollBar()->maximum(), 2);
    d->ScrollBar()->setValue(2);
    ASSERT_EQ(d->Grid()->firstVisibleBus, 2);
    // Selects the last of the nine. Deleting it leaves eight, which is exactly what the grid can
    // show.
    d->Grid()->selectedBus = 8;
    d->DeleteBus();
    EXPECT_FALSE(d->ScrollBar()->isVisible());
    EXPECT_EQ(d->Grid()->firstVisibleBus, 0);
    ClickAt(*d->Grid(), {50, 42});
    EXPECT_EQ(d->Grid()->selectedBus, 0);
}

// By default Return in a QDialog presses its default button, which could close the dialog; here it
// must have no such effect.
TEST_F(BusSetup, EnterOutsideTheRenameFieldKeepsTheDialogOpen) {
    auto d = Open();
    QTest::keyClick(d.get(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(BusSetup, ARenameConfirmedWithEnterIsTakenOverByTheTick) {
    auto d = Open();
    Rename(*d, {50, 42}, "Port");
    // Runs the event loop long enough for the dialog's periodic tick to take the text over and
    // hide the editor.
    QTest::qWait(120);
    EXPECT_FALSE(d->RenameEditor()->isVisible());
    // The name is checked in the working copy, since Ok has not been pressed.
    EXPECT_EQ(doc.signalTable.editBuses[0].name, "Port");
}

TEST_F(BusSetup, TheGridIsPaintedWithMembersInRed) {
    auto d = Open();
    // The points below are the middles of cells, away from the cell borders. They are image
    // pixels, which match the grid's own coordinates at a device pixel ratio of 1.
    const QImage shot = d->Grid()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 42), QColor(255, 0, 0));      // A0 of Data
    EXPECT_EQ(shot.pixelColor(110, 59), QColor(255, 0, 0));      // ACLK of Clk
    EXPECT_EQ(shot.pixelColor(470, 59), QColor(255, 255, 255));  // B0 of Clk: no member
    EXPECT_EQ(shot.pixelColor(200, 5), QColor(255, 255, 0));     // group label A
    // The two rows end at 34 + 2 · 17 = 68, so y 70 is just below them.
    EXPECT_EQ(shot.pixelColor(450, 70), QColor(255, 255, 255));  // below the last bus
}

// At a device pixel ratio of 2 the grid is drawn at that resolution: the same cells, and
// lines one device pixel wide. Down the left edge of the names (no text there) every device
// pixel at an even position has the colour of its pixel at ratio 1, and each line crossed is
// one device row, not two.
TEST_F(BusSetup, AtRatio2TheGridHasTheSameCellsAndHairLines) {
    auto d = Open();
    const QImage one = d->Grid()->Render(1);
    const QImage two = d->Grid()->Render(2);
    ASSERT_EQ(two.size(), one.size() * 2);
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    EXPECT_EQ(two.pixelColor(300, 84), QColor(255, 0, 0));       // A0 of Data
    EXPECT_EQ(two.pixelColor(220, 118), QColor(255, 0, 0));      // ACLK of Clk
    EXPECT_EQ(two.pixelColor(940, 118), QColor(255, 255, 255));  // B0 of Clk: no member
    const QColor line(200, 200, 200);
    int linesOne = 0, linesTwo = 0;
    for (int y = 0; y < one.height(); ++y) {
        EXPECT_EQ(two.pixel(2, 2 * y), one.pixel(1, y)) << "y " << y;
        if (one.pixelColor(1, y) == line) ++linesOne;
    }
    for (int y = 0; y < two.height(); ++y)
        if (two.pixelColor(2, y) == line) ++linesTwo;
    EXPECT_GT(linesOne, 1);
    EXPECT_EQ(linesTwo, linesOne);
}

}  // namespace
