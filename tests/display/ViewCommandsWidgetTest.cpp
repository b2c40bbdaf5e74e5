// SPDX-License-Identifier: GPL-3.0-or-later
// The view's commands on the real widgets: zoom limits, scrolling to marks, the three
// context menus by mouse and keyboard with their check marks, and compression.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/QtTestApp.h"
#include "document/CLADoc.h"
#include "ui/display/CLAView.h"
#include "ui/display/WaveformWindow.h"
#include "ui/shell/QtPrompts.h"

namespace {

// One signal's bit in a 64-bit word, used here both for the buses' channel masks and for the
// sample words of the capture.
constexpr uint64_t Bit(int s) {
    return uint64_t{1} << s;
}

// The entry with this text in the menu or one of its submenus.
QAction* Find(QMenu& menu, const QString& text) {
    // Searches depth first and returns the first match. An entry's own text is tested before its
    // submenu is entered, so a submenu's title would win over an equal text inside it.
    for (QAction* a : menu.actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = Find(*a->menu(), text)) return inner;
    }
    return nullptr;
}

// Lists one level only: a submenu appears as its title, and a separator as "-" so that the
// grouping is compared too.
QStringList Texts(QMenu& menu) {
    QStringList out;
    for (QAction* a : menu.actions()) out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

// A view of 1100 × 640 (the control panel at its right) at 2 pixels per sample (sample
// mode) with the cursor 1024 at the ruler's centre xc: bus 0 of A0 and A1 (rows 40 … 80,
// expanded: sub-rows to 126), a one-signal bus of B0, and marks M1 (1004, xc − 40) and M2
// (1044, xc + 40).
struct ViewFixture : ::testing::Test, WithTestApp {
    QWidget top;
    CLADoc doc;
    QtPrompts prompts{nullptr, true};
    // Created as a child of top but deleted in the destructor body. Members are destroyed in
    // reverse order, so top goes last; left to its parent, the view would be deleted only after
    // doc and prompts had gone.
    CLAView* view = nullptr;

    ViewFixture() {
        doc.signalTable.ClearBuses();
        SignalTable::AddBus(doc.signalTable.buses, Bit(2) | Bit(4), kLsbOnTop, kStyleDigital, kFormatHex);
        SignalTable::AddBus(doc.signalTable.buses, Bit(3), kLsbOnTop, kStyleDigital, kFormatHex);
        doc.rows.Clear();
        // The rows are made from the buses, so this comes after both AddBus calls and before
        // items[0] is touched.
        doc.SyncRowsWithBuses();
        doc.rows.items[0].height = 40;
        doc.rows.items[0].expanded = 1;
        // Set before the capture is edited, because CurrentTiming is read there and has to
        // describe the external clock.
        doc.hardware.externalClock = 1;
        doc.display.zoomSample = 5;
        doc.Capture().Edit([&](CaptureBuffer& c) {
            c.timing = doc.hardware.CurrentTiming();  // a capture taken on the external clock
            c.cursor = 1024;
            // Runs of eight samples: words 0 … 7 carry A1 (bit 4), words 8 … 15 carry A0 (bit 2),
            // and so on.
            for (int i = 0; i < kCaptureWords; ++i) c.words[i] = (i & 8) ? Bit(2) : Bit(4);
        });
        view = new CLAView(doc, prompts, &top);
        top.resize(1100, 640);
        view->setGeometry(0, 0, 1100, 640);
        // The document, size and layout are settled before Render, so that Xc and the menu tests
        // read row and ruler positions that belong to this set-up.
        view->Waveform()->SetDocument(&doc);
        view->RecalcLayout();
        view->Waveform()->Render();
    }
    // The view goes before the document it shows.
    ~ViewFixture() override {
        view->Shutdown();
        delete view;
    }

    WaveformWindow& Window() { return *view->Waveform(); }
    // Taken from the current layout and not written as a constant, so the tests do not depend on
    // how much width the control panel leaves.
    int Xc() {
        const display::Rect ruler = Window().Layout().RulerRect();
        return (ruler.left + ruler.right) / 2;
    }
    // A point of the wave area well away from both marks.
    QPoint Wave() { return {Xc() + 150, 300}; }
    QPoint Global(QPoint inWindow) { return Window().mapToGlobal(inWindow); }
    // Builds the menu without showing it, so a test can trigger its entries directly with no popup
    // loop. A null result means that the point has no menu; the caller owns the menu otherwise.
    std::unique_ptr<QMenu> MenuAt(QPoint inWindow) {
        return view->CreateContextMenu(Global(inWindow), false);
    }
    // The first horizontal bar among all of the view's descendants, or null if it has none.
    QScrollBar* HorizontalBar() {
        for (QScrollBar* bar : view->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Horizontal) return bar;
        return nullptr;
    }
};

TEST_F(ViewFixture, ZoomStopsAtItsLimits) {
    // A smaller zoomSample means a closer view: ZoomIn counts down and stops at 0, ZoomOut counts
    // up and stops at 29. Each limit is tried from the limit itself, then one step back shows that
    // the other direction still works.
    doc.display.zoomSample = 0;
    view->ZoomIn();
    EXPECT_EQ(doc.display.zoomSample, 0);
    view->ZoomOut();
    EXPECT_EQ(doc.display.zoomSample, 1);
    doc.display.zoomSample = 29;
    view->ZoomOut();
    EXPECT_EQ(doc.display.zoomSample, 29);
    view->ZoomIn();
    EXPECT_EQ(doc.display.zoomSample, 28);
}

TEST_F(ViewFixture, WaveMenuListsTheShowEntriesAndEveryMark) {
    auto menu = MenuAt(Wave());
    ASSERT_TRUE(menu);
    EXPECT_EQ(Texts(*menu), (QStringList{"Show Grid", "Show Trigger", "Show Mark", "Show Measurement", "-",
                                         "New Mark...", "New Measurement...", "-", "Set M1", "Set M2", "-",
                                         "Scroll to M1", "Scroll to M2"}));
    EXPECT_TRUE(Find(*menu, "Show Grid")->isChecked());
    doc.display.showGrid = 0;
    doc.marks.marks.clear();
    menu = MenuAt(Wave());
    EXPECT_FALSE(Find(*menu, "Show Grid")->isChecked());
    // Four Show entries, one separator and two New entries: the separators that lead the mark
    // groups go along with them.
    EXPECT_EQ(Texts(*menu).size(), 7);  // no mark entries without marks
    // The entry toggles the setting, from the 0 written above to 1.
    Find(*menu, "Show Grid")->trigger();
    EXPECT_EQ(doc.display.showGrid, 1);
}

TEST_F(ViewFixture, ScrollToAMarkBeyondTheCaptureGoesToTheLastSample) {
    // Far past the last sample: the cursor is expected at 2047, and the scroll bar, which counts
    // in samples, must move with it.
    doc.marks.marks[1].position = 5000;
    auto menu = MenuAt(Wave());
    Find(*menu, "Scroll to M2")->trigger();
    EXPECT_EQ(Window().Cursor(), 2047);
    EXPECT_EQ(HorizontalBar()->value(), 2047);
    // The same menu is used a second time; its entries do not depend on where the cursor was when
    // it was built.
    Find(*menu, "Scroll to M1")->trigger();
    EXPECT_EQ(Window().Cursor(), 1004);
}

TEST_F(ViewFixture, SetMarkTakesTheSampleUnderTheMenuPointWhereverTheWindowLies) {
    // The menu point is handed over in screen coordinates. With the window at three places, one of
    // them partly off the left edge, a missing conversion back to window coordinates would give a
    // different sample.
    for (const QPoint place : {QPoint(0, 0), QPoint(250, 170), QPoint(-40, 30)}) {
        top.move(place);
        Window().Render();
        auto menu = MenuAt({Xc() + 100, 300});  // 100 pixels right of the cursor: 50 samples on
        ASSERT_TRUE(menu);
        Find(*menu, "Set M1")->trigger();
        EXPECT_EQ(doc.marks.marks[0].position, 1074) << place.x();
        // At 1074 the mark would stand at Xc + 100, just where the next pass opens its menu, and
        // the mark menu would come instead of the wave menu. The reset also keeps an old result
        // from passing as a new one.
        doc.marks.marks[0].position = 1004;
    }
}

TEST_F(ViewFixture, RowMenuChecksFollowTheBusAndItsEntriesChangeIt) {
    // AddBus made this bus hexadecimal, LSB on top and digital. All three are changed, so the
    // ticks cannot come from the starting values.
    doc.signalTable.buses[0].format = kFormatDecimal;
    doc.signalTable.buses[0].order = kMsbOnTop;
    doc.signalTable.buses[0].style = kStyleAnalog;
    auto menu = MenuAt({50, 60});
    ASSERT_TRUE(menu);
    EXPECT_EQ(Texts(*menu),
              (QStringList{"Display Format", "Display Order", "Display Style", "Color", "Show Property"}));
    const std::pair<const char*, bool> checks[] = {{"Binary", false},
                                                   {"Decimal", true},
                                                   {"Hex", false},
                                                   {"MSB on Top, LSB on Bottom", true},
                                                   {"LSB on Top, MSB on Bottom", false},
                                                   {"Analog", true},
                                                   {"Digital", false}};
    // These entries sit in the submenus, which Find enters by itself; the groups are checked in
    // full, so a second tick in one of them would fail.
    for (const auto& [text, checked] : checks) EXPECT_EQ(Find(*menu, text)->isChecked(), checked) << text;

    // Two entries are chosen from one menu: the first change must not make it lose its bus.
    Find(*menu, "Binary")->trigger();
    Find(*menu, "Digital")->trigger();
    EXPECT_EQ(doc.signalTable.buses[0].format, kFormatBinary);
    EXPECT_EQ(doc.signalTable.buses[0].style, kStyleDigital);
    // Built anew, so the ticks are compared with the bus as the two entries left it.
    menu = MenuAt({50, 60});
    EXPECT_TRUE(Find(*menu, "Binary")->isChecked());
    EXPECT_FALSE(Find(*menu, "Decimal")->isChecked());
    EXPECT_TRUE(Find(*menu, "Digital")->isChecked());
    EXPECT_FALSE(Find(*menu, "Analog")->isChecked());

    // The one-signal row opens the same menu for its own bus.
    menu = MenuAt({50, 140});
    ASSERT_TRUE(menu);
    Find(*menu, "Decimal")->trigger();
    EXPECT_EQ(doc.signalTable.buses[1].format, kFormatDecimal);
    // The first bus still has the format chosen earlier, so the entry acted on the row under the
    // menu point only.
    EXPECT_EQ(doc.signalTable.buses[0].format, kFormatBinary);
}

TEST_F(ViewFixture, LsbOnTopReversesTheSubRowsAtOnce) {
    doc.signalTable.buses[0].order = kMsbOnTop;
    // The order was written straight into the bus, so the rows have to be marked as changed for
    // the next Render to take it up. No such call follows the menu entry below: the command must
    // see to that itself.
    doc.rows.MarkChanged();
    Window().Render();
    // Row 0 is the bus and rows 1 and 2 are its sub-rows; subject is the signal number, 4 for A1
    // and 2 for A0.
    ASSERT_EQ(Window().Layout().Rows()[1].subject, 4);  // A1 above A0
    auto menu = MenuAt({50, 60});
    Find(*menu, "LSB on Top, MSB on Bottom")->trigger();
    Window().Render();
    EXPECT_EQ(Window().Layout().Rows()[1].subject, 2);
    EXPECT_EQ(Window().Layout().Rows()[2].subject, 4);
}

TEST_F(ViewFixture, DecodedRowsSubRowsAndTheRulerOpenNothing) {
    doc.SetDecoderEnabled(0, 1);
    doc.rows.MarkChanged();
    Window().Render();
    const auto& rows = Window().Layout().Rows();
    // Makes sure that the decoded row is the last one, since the point below is computed from it.
    ASSERT_EQ(rows.back().type, 2);
    EXPECT_FALSE(MenuAt({50, rows.back().y + rows.back().height / 2}));
    EXPECT_FALSE(MenuAt({50, 90}));   // a sub-row
    EXPECT_FALSE(MenuAt({300, 20}));  // the ruler
    EXPECT_FALSE(MenuAt({10, 60}));   // the expand box

    // Right-clicked as a user does: no popup appears.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(50, rows.back().y + 5),
                            Global({50, rows.back().y + 5}));
    // sendEvent returns only after the handler has run, so a popup that it left open would be
    // found on the next line.
    QCoreApplication::sendEvent(&Window(), &right);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Opens the popup by a real event and runs `inspect` on it while it is shown.
void WhilePopupShown(std::function<void(QMenu&)> inspect, std::function<void()> open, bool* seen) {
    *seen = false;
    // The timer is armed before open() because a menu that runs its own event loop holds open()
    // until it closes; the timer then fires inside that loop. `seen` is kept as a pointer and must
    // outlive the callback.
    QTimer::singleShot(50, [inspect, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Without a popup `seen` stays false, and the caller's ASSERT_TRUE reports it.
        if (!menu) return;
        *seen = true;
        inspect(*menu);
        // Closes the menu after the inspection, which lets a blocking open() return.
        menu->close();
    });
    open();
}

TEST_F(ViewFixture, RightClickOnABusNameSwitchesItToDecimal) {
    top.show();
    bool seen = false;
    QPoint shownAt;
    WhilePopupShown(
        [&](QMenu& menu) {
            // Only recorded here and compared after the popup has closed: an ASSERT inside the
            // lambda would leave the lambda, not the test.
            shownAt = menu.pos();
            if (QAction* decimal = Find(menu, "Decimal")) decimal->trigger();
        },
        [&] {
            QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(50, 60), Global({50, 60}));
            QCoreApplication::sendEvent(&Window(), &right);
        },
        &seen);
    ASSERT_TRUE(seen);
    EXPECT_EQ(doc.signalTable.buses[0].format, kFormatDecimal);
    EXPECT_EQ(shownAt, Global({50, 60}));
}

TEST_F(ViewFixture, KeyboardOpensTheMenuBesideTheViewsCorner) {
    top.show();
    // The pointer rests over the wave area: the keyboard menu is that area's menu.
    QMouseEvent move(QEvent::MouseMove, QPointF(Wave()), Window().mapToGlobal(QPointF(Wave())), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Tells the window where the pointer is; the key press further down carries no position of its
    // own.
    QCoreApplication::sendEvent(&Window(), &move);
    bool seen = false;
    QPoint shownAt;
    QStringList texts;
    WhilePopupShown(
        [&](QMenu& menu) {
            shownAt = menu.pos();
            texts = Texts(menu);
        },
        [&] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
            QCoreApplication::sendEvent(&Window(), &key);
        },
        &seen);
    ASSERT_TRUE(seen);
    // The pointer chooses which menu opens, but not its place: that is 5 pixels in from the view's
    // top left corner.
    EXPECT_EQ(shownAt, view->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(texts.value(0), "Show Grid");

    WhilePopupShown([&](QMenu& menu) { texts = Texts(menu); },
                    [&] {
                        // The event's own point (3, 3) is far from the wave area, yet the wave
                        // menu is expected: a keyboard event's position is not used, the last
                        // mouse move still is.
                        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(3, 3), Global({3, 3}));
                        QCoreApplication::sendEvent(&Window(), &menuKey);
                    },
                    &seen);
    ASSERT_TRUE(seen);
    EXPECT_EQ(texts.value(0), "Show Grid");
}

TEST_F(ViewFixture, MarkMenuDeletesTheHitMarkAndNothingOnceItHasGone) {
    // M2 is drawn at Xc + 40, so this point is 1 pixel beside it.
    auto menu = MenuAt({Xc() + 41, 300});
    ASSERT_TRUE(menu);
    EXPECT_EQ(Texts(*menu), (QStringList{"Delete", "Property"}));
    Find(*menu, "Delete")->trigger();
    ASSERT_EQ(doc.marks.marks.size(), 1u);
    EXPECT_EQ(doc.marks.marks[0].name, "M1");
    Find(*menu, "Delete")->trigger();  // M2 is gone: M1 stays
    EXPECT_EQ(doc.marks.marks.size(), 1u);

    // A wave menu opened with both marks; M1 deleted before its entries are chosen.
    doc.marks.Reset();
    menu = MenuAt(Wave());
    // M2 moves up to index 0. An entry that had kept only the index would now set M2 to 1024 + 150
    // / 2 = 1099, or scroll to 1044; instead M2 and the cursor must both stay.
    doc.marks.DeleteMark(0);
    Find(*menu, "Set M1")->trigger();
    Find(*menu, "Scroll to M1")->trigger();
    EXPECT_EQ(doc.marks.marks[0].position, 1044);
    EXPECT_EQ(Window().Cursor(), 1024);
}

TEST_F(ViewFixture, RowMenuOfADeletedBusChangesNothing) {
    auto menu = MenuAt({50, 60});
    {
        // The bus table and the rows are changed under one hold of the lock, so a thread that
        // takes it cannot see rows for a bus that has gone. The scope ends before the entries are
        // triggered, so they run without it held.
        std::lock_guard lock(doc.editMutex);
        SignalTable::DeleteBus(doc.signalTable.buses, doc.signalTable.buses[0].id);
        doc.SyncRowsWithBuses();
    }
    // A copy, taken after the deletion: index 0 is now the former second bus, which a menu bound
    // to the index would change.
    const BusEntry left = doc.signalTable.buses[0];
    // The remaining bus is hexadecimal, digital and LSB on top, so the entries would leave a
    // visible change in each of the three fields if they reached it.
    for (const char* entry : {"Decimal", "Binary", "Analog", "MSB on Top, LSB on Bottom"})
        Find(*menu, entry)->trigger();
    EXPECT_EQ(doc.signalTable.buses[0].format, left.format);
    EXPECT_EQ(doc.signalTable.buses[0].style, left.style);
    EXPECT_EQ(doc.signalTable.buses[0].order, left.order);
}

TEST_F(ViewFixture, CompressionOffAndOnKeepsTheScrollRangeAtTheSampleCount) {
    // Compression is refused on the external clock that the fixture sets, as the end of this test
    // shows.
    doc.hardware.externalClock = 0;
    doc.Capture().Edit([](CaptureBuffer& c) {
        for (int p = 0; p < kCapturePairs; ++p) c.words[2 * p + 1] = 2;  // 3 samples per pair
    });
    view->ToggleCompress();
    EXPECT_EQ(doc.Capture().Compressed(), 1);
    EXPECT_EQ(doc.Capture().SampleCount(), 3 * kCapturePairs);
    // Asks isHidden and not isVisible: top is never shown here, so isVisible would be false for
    // the bar in either state.
    EXPECT_TRUE(HorizontalBar()->isHidden());
    // The range is kept up to date while the bar is hidden; its maximum is the index of the last
    // sample.
    EXPECT_EQ(HorizontalBar()->maximum(), 3 * kCapturePairs - 1);
    // Compression does not allow a rate index below 2, so a lower one has been raised by now.
    EXPECT_GE(doc.hardware.rateIndex.load(), 2);
    view->ToggleCompress();
    EXPECT_EQ(doc.Capture().Compressed(), 0);
    EXPECT_FALSE(HorizontalBar()->isHidden());
    // Uncompressed, each word is a sample again and no longer half of a pair, so the range goes
    // back to the number of words.
    EXPECT_EQ(HorizontalBar()->maximum(), kCaptureWords - 1);
    // A second switch to compressed must give the longer range again. It also leaves compression
    // on, which the refused commands below are compared with.
    view->ToggleCompress();
    EXPECT_EQ(HorizontalBar()->maximum(), 3 * kCapturePairs - 1);

    // With the external clock or in demo mode the command does nothing.
    doc.hardware.externalClock = 1;
    view->ToggleCompress();
    EXPECT_EQ(doc.Capture().Compressed(), 1);
    // Cleared again so that demo mode alone has to stop the next command.
    doc.hardware.externalClock = 0;
    doc.hardware.demo = 1;
    view->ToggleCompress();
    EXPECT_EQ(doc.Capture().Compressed(), 1);
}

}  // namespace

#include "common/WiredFrame.h"

namespace {

// The entries beside the menu resource take no position: the language texts of the File
// menu stay on their own entries.
TEST(MainFrameFileMenu, ExtraEntriesKeepTheLanguageTextsInPlace) {
    // A plain TEST has no WithTestApp base, so the application is set up here, before the frame:
    // Qt cannot create a widget without one.
    TestApp();
    CLADoc doc;
    // Declared after doc and therefore destroyed before it.
    WiredFrame frame(doc, true);
    frame.SetLanguage(-1);
    QMenu* file = frame.menuBar()->actions().value(0)->menu();
    ASSERT_TRUE(file);
    QStringList texts = Texts(*file);
    // These five are compared by position, because a text shifted by an extra entry would show up
    // here; the later entries need only be present.
    EXPECT_EQ(texts.mid(0, 5), (QStringList{"New Project", "Load Project", "Save Project",
                                            "Save Project As...", "Recent Projects"}));
    EXPECT_TRUE(texts.contains("Export As PNG File"));
    EXPECT_TRUE(texts.contains("Export As PDF File"));
    EXPECT_TRUE(texts.contains("Print Preview..."));
    EXPECT_TRUE(texts.contains("Print...\tCtrl+P"));
    EXPECT_TRUE(texts.contains("Exit...\tCtrl+X"));
    // PNG must directly follow BMP. A missing BMP entry cannot pass by accident: indexOf would
    // give -1 and the sum 0, where "New Project" stands.
    EXPECT_EQ(texts.indexOf("Export As PNG File"), texts.indexOf("Export As BMP File") + 1);
    EXPECT_TRUE(frame.Action(shell::MenuCommand::kPrint)->isEnabled());
    EXPECT_TRUE(frame.Action(shell::MenuCommand::kExportBmp)->isEnabled());
}

}  // namespace
