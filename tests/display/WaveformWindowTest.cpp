// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer drags of the waveform window widget: splitter, row height, row order, expand,
// panning, mark dragging and the wheel; and the main frame's status pane.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "acquisition/AcquisitionCodes.h"
#include "common/QtTestApp.h"
#include "common/WiredFrame.h"
#include "display/DecodedRowDrawer.h"
#include "document/CLADoc.h"
#include "ui/display/CLAView.h"
#include "ui/display/WaveformWindow.h"
#include "ui/shell/QtPrompts.h"

namespace {

constexpr uint64_t Bit(int s) {
    return uint64_t{1} << s;
}

// The event goes straight to the widget with sendEvent, so its handler has finished when this
// returns and no event loop is needed between steps. `button` is the one that changed and
// `buttons` the ones held afterwards: a move has no changed button, and a release reports none
// held.
void Send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}
// No button is held, so the window only picks its cursor shape here and no drag begins.
void Hover(QWidget& w, QPoint p) {
    Send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}
void Press(QWidget& w, QPoint p) {
    Send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
// Differs from Hover only in the held left button, and has an effect only after a Press has chosen
// what is being dragged.
void Drag(QWidget& w, QPoint p) {
    Send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
void Release(QWidget& w, QPoint p) {
    Send(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// Two collapsed buses of 40 pixels (rows 40 … 80 and 80 … 120) at 2 pixels per sample with
// the cursor 1024 at x 600; marks M1 (1004) at x 560 and M2 (1044) at x 640.
struct WindowFixture : ::testing::Test, WithTestApp {
    // The window is given a pointer to this document, so the document is declared first and
    // destroyed last. The WithTestApp base is built before both members, since a widget needs a
    // running application object.
    CLADoc doc;
    WaveformWindow window;

    WindowFixture() {
        doc.signalTable.ClearBuses();
        SignalTable::AddBus(doc.signalTable.buses, Bit(2) | Bit(4), kLsbOnTop, kStyleDigital, kFormatHex);
        SignalTable::AddBus(doc.signalTable.buses, Bit(3) | Bit(5), kLsbOnTop, kStyleDigital, kFormatHex);
        doc.rows.Clear();
        doc.SyncRowsWithBuses();
        for (auto& item : doc.rows.items) item.height = 40;
        doc.hardware.externalClock = 1;
        doc.display.zoomSample = 5;
        doc.Capture().Edit([&](CaptureBuffer& c) {
            c.timing = doc.hardware.CurrentTiming();  // a capture taken on the external clock
            c.cursor = 1024;
        });
        window.resize(1100, 600);
        window.SetDocument(&doc);
        window.Render();
    }
};

// The column edge is at x 100 and the press lands 4 pixels left of it, within the splitter's grab
// range. The new width is the pointer's x, 200, not the old width plus the distance moved, which
// would give 204.
TEST_F(WindowFixture, SplitterDragSetsTheNameColumnWidth) {
    QSignalSpy spy(&window, &WaveformWindow::NameColumnWidthChanged);
    Hover(window, {96, 300});
    EXPECT_EQ(window.cursor().shape(), Qt::SizeHorCursor);
    Press(window, {96, 300});
    Drag(window, {200, 300});
    Release(window, {200, 300});
    EXPECT_EQ(window.Layout().NameColumnWidth(), 200);
    // One drag may report several widths; only the last one has to be the final width. The
    // assertion also keeps `last()` from being called on an empty spy.
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 200);
}

TEST_F(WindowFixture, RowResizeAppliesEveryFifthMoveAndStopsAt23) {
    // The border between the two rows is at y 80: the ruler's 40 plus the first row's 40.
    Hover(window, {40, 80});
    EXPECT_EQ(window.cursor().shape(), Qt::SizeVerCursor);
    Press(window, {40, 80});
    for (int i = 0; i < 4; ++i) Drag(window, {40, 100});
    // Four moves are only counted; the height changes with the fifth.
    EXPECT_EQ(doc.rows.items[0].height, 40);
    Drag(window, {40, 100});
    // The pointer at y 100 minus the row's top at 40 gives 60.
    EXPECT_EQ(doc.rows.items[0].height, 60);
    // Another five moves are needed for the next change. The pointer at y 45 asks for a height of
    // 5, which is raised to the minimum of 23.
    for (int i = 0; i < 5; ++i) Drag(window, {40, 45});
    EXPECT_EQ(doc.rows.items[0].height, 23);
    Release(window, {700, 300});  // released away from the row: the rows still follow
    window.Render();
    EXPECT_EQ(window.Layout().Rows()[1].y, 40 + 23);
}

// The press is in the first row's name, clear of the expand box near x 10, the splitter near x 96
// and the row border at y 80, each of which starts a different action. Dropping at y 100, inside
// the second row, puts the item at that place. The id is compared because the index is what
// changes.
TEST_F(WindowFixture, RowDragAndDropMovesTheItem) {
    const int firstBus = doc.rows.items[0].id;
    Press(window, {50, 60});
    Drag(window, {50, 100});
    Release(window, {50, 100});
    ASSERT_EQ(doc.rows.Count(), 2);
    EXPECT_EQ(doc.rows.items[1].id, firstBus);
}

TEST_F(WindowFixture, ExpandBoxTogglesAndAsksForALayout) {
    QSignalSpy spy(&window, &WaveformWindow::LayoutRequested);
    Press(window, {10, 60});
    Release(window, {10, 60});
    EXPECT_EQ(doc.rows.items[0].expanded, 1);
    EXPECT_EQ(spy.count(), 1);
    // The click changes the document only; the layout's row list is rebuilt by Render. The first
    // bus stays at the top, so the same point hits its box again.
    window.Render();
    EXPECT_EQ(window.Layout().Rows().size(), 4u);  // the bus, its two members, the other bus
    Press(window, {10, 60});
    Release(window, {10, 60});
    EXPECT_EQ(doc.rows.items[0].expanded, 0);
}

// mouseDClick also sends ordinary presses and releases at the same point. Those must not toggle
// the bus as well, or the final state would not be a single toggle.
TEST_F(WindowFixture, DoubleClickOnABusNameToggles) {
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, {50, 60});
    EXPECT_EQ(doc.rows.items[0].expanded, 1);
}

// At 2 pixels per sample, 100 pixels to the right show the samples 50 earlier, so the cursor goes
// from 1024 to 974. At x 600 the pointer is 100 pixels left of the press, which gives 1074.
TEST_F(WindowFixture, PanningMovesTheCursorAgainstThePointerWithinTheCapture) {
    Press(window, {700, 300});
    Drag(window, {800, 300});
    EXPECT_EQ(window.Cursor(), 1024 - 50);
    Drag(window, {600, 300});
    EXPECT_EQ(window.Cursor(), 1024 + 50);
    // 10700 pixels left of the press would be 5350 samples on, at 6374; the cursor stops at the
    // last sample, 2047.
    Drag(window, {-10000, 300});
    EXPECT_EQ(window.Cursor(), 2047);
    Release(window, {-10000, 300});
}

// Pointer x 700 is 100 pixels right of the cursor's x 600, so the mark lands on 1024 + 50 = 1074.
// Only the grabbed mark may move.
TEST_F(WindowFixture, MarkDragFollowsThePointerEvenFromTheRuler) {
    ASSERT_EQ(doc.marks.marks.size(), 2u);
    Press(window, {640, 20});  // M2's label area in the ruler
    Drag(window, {700, 20});
    Release(window, {700, 20});
    EXPECT_EQ(doc.marks.marks[1].position, 1074);
    EXPECT_EQ(doc.marks.marks[0].position, 1004);
}

TEST_F(WindowFixture, WheelDoesNothingWhileEveryRowFits) {
    QWheelEvent down(QPointF(50, 60), window.mapToGlobal(QPointF(50, 60)), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &down);
    EXPECT_EQ(window.Layout().FirstVisibleRow(), 0);

    doc.rows.SetExpanded(0, 1);
    doc.rows.SetExpanded(1, 1);
    for (auto& item : doc.rows.items) item.height = 250;
    doc.rows.MarkChanged();
    window.Render();
    QSignalSpy spy(&window, &WaveformWindow::FirstVisibleRowChanged);
    QCoreApplication::sendEvent(&window, &down);
    EXPECT_EQ(window.Layout().FirstVisibleRow(), 1);
    ASSERT_EQ(spy.count(), 1);
    QWheelEvent up(QPointF(50, 60), window.mapToGlobal(QPointF(50, 60)), {}, QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &up);
    EXPECT_EQ(window.Layout().FirstVisibleRow(), 0);
}

void Wheel(QWidget& w, QPoint at, QPoint turn, Qt::KeyboardModifiers modifiers) {
    QWheelEvent e(QPointF(at), w.mapToGlobal(QPointF(at)), {}, turn, Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &e);
}

TEST_F(WindowFixture, CtrlWheelZoomsAtThePointerAndShiftWheelAndArrowsPan) {
    const QPoint at(800, 300);  // sample 1124 at 2 px per sample
    const int64_t under = window.Layout().XToSample(at.x());
    Wheel(window, at, QPoint(0, 120), Qt::ControlModifier);  // away: in
    EXPECT_EQ(doc.display.zoomSample, 4);
    window.Render();
    EXPECT_EQ(window.Layout().XToSample(at.x()), under);
    Wheel(window, at, QPoint(0, -120), Qt::ControlModifier);
    EXPECT_EQ(doc.display.zoomSample, 5);
    window.Render();
    EXPECT_EQ(window.Layout().XToSample(at.x()), under);

    const int64_t step = window.Layout().PanStep();
    const int64_t cursor = window.Cursor();
    Wheel(window, at, QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(window.Cursor(), cursor + step);
    Wheel(window, at, QPoint(120, 0), Qt::NoModifier);  // the horizontal wheel
    EXPECT_EQ(window.Cursor(), cursor);
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(window.Cursor(), cursor - step);
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(window.Cursor(), cursor);
    EXPECT_EQ(doc.display.zoomSample, 5);  // none of them zooms
}

TEST_F(WindowFixture, ThePointerOverABusRowReadsItsValue) {
    doc.Capture().Edit([](CaptureBuffer& c) { c.words.fill(Bit(4)); });  // the first bus's second member
    window.Render();
    const QString text = window.PointerText(800, 60);
    const std::string expected = "  " + doc.signalTable.buses[0].GetBusName() + " = " +
                                 FormatBusValue(2, doc.signalTable.buses[0].format);
    EXPECT_TRUE(text.endsWith(QString::fromStdString(expected))) << text.toStdString();
    EXPECT_FALSE(window.PointerText(800, 300).contains(" = "));  // below the rows: the time only
}

// The first picture has an edge every 16 samples, 32 pixels apart. For the second only the flag is
// cleared and the words stay, so the flag alone must suppress the traces.
TEST_F(WindowFixture, PaintedPictureShowsTracesOnlyWithData) {
    doc.Capture().Edit([](CaptureBuffer& c) {
        for (int i = 0; i < kCaptureWords; ++i) c.words[i] = (i & 16) ? Bit(2) : 0;
    });
    const QImage with = window.Render();
    doc.Capture().hasData = 0;
    const QImage without = window.Render();
    // Without data the wave area is background only.
    bool allBlack = true;
    // Starts one pixel inside the wave area, past the 40-pixel ruler and the 100-pixel name
    // column, and samples every third pixel until one is not black.
    for (int y = 41; y < 600 && allBlack; y += 3)
        for (int x = 101; x < 1100 && allBlack; x += 3)
            if (without.pixel(x, y) != qRgb(0, 0, 0)) allBlack = false;
    EXPECT_TRUE(allBlack);
    // Keeps the black check from passing merely because nothing is ever drawn.
    EXPECT_NE(with, without);
}

// What only the window needs stays in the window: a paint leaves the document's cursor,
// marks, rows, display options (zoom levels; the time-base mode follows the capture's clock)
// and decoded rows as they are; the view moves marks past the end between paints, and the
// document decodes the capture shown.
TEST_F(WindowFixture, APaintLeavesTheDocumentAsItIs) {
    doc.Capture().Edit([](CaptureBuffer& c) {
        c.cursor = 5000;
        for (int i = 0; i < kCaptureWords; ++i) c.words[i] = (i & 4) ? Bit(0) | Bit(1) : Bit(0);
    });
    doc.marks.AddMark(6000, display::Rgb(1, 1, 1), "Far");
    doc.SetDecoderEnabled(kDecoderI2C, 1);
    display::DecodedRowDrawer decodedRows(doc.decoders, doc.decoded);
    window.SetDecodedRowDrawer(&decodedRows);
    const uint64_t revision = doc.rows.Revision();
    const int zoom = doc.display.zoomSample;
    const DisplaySettings display = doc.display;
    window.Render();
    window.SetFirstVisibleRow(1);
    window.Render();
    EXPECT_EQ(doc.decoded.DecodeCount(), 0u);
    EXPECT_EQ(doc.decoded.Kept(window.ShownCapture(), doc.decoders, kDecoderI2C, 0,
                               doc.PeriodOf(window.ShownCapture())),
              nullptr);
    EXPECT_EQ(doc.Capture().Read([](const CaptureBuffer& c) { return c.cursor; }), 5000);
    ASSERT_FALSE(doc.marks.marks.empty());
    EXPECT_EQ(doc.marks.marks.back().position, 6000);
    EXPECT_EQ(doc.rows.Revision(), revision);
    EXPECT_EQ(doc.display.zoomSample, zoom);
    EXPECT_EQ(doc.display, display);
    window.KeepMarksInCapture();
    EXPECT_EQ(doc.marks.marks.back().position, 2047);
    const QImage decodedByThePaint = window.Render();
    doc.DecodeShownCapture();
    EXPECT_EQ(window.Render(), decodedByThePaint);  // the kept row draws the same picture
    EXPECT_EQ(doc.decoded.DecodeCount(), 1u);
    EXPECT_NE(doc.decoded.Kept(window.ShownCapture(), doc.decoders, kDecoderI2C, 0,
                               doc.PeriodOf(window.ShownCapture())),
              nullptr);
    window.SetDecodedRowDrawer(nullptr);
}

// The repaint tick draws again only what would look different: each change below alters
// the picture's key, and a paint takes the key of what it drew.
TEST_F(WindowFixture, APictureChangesWithTheCaptureTheDocumentAndTheWindowOnly) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"capture word", [this] { doc.Capture().Edit([](CaptureBuffer& c) { c.words[5] ^= 1; }); }},
        {"cursor", [this] { doc.Capture().SetCursor(1000); }},
        // The same words taken on the internal clock, then at another rate, have another
        // ruler, while the session's own settings may have changed long before.
        {"capture's clock",
         [this] { doc.Capture().Edit([](CaptureBuffer& c) { c.timing.externalClock = 0; }); }},
        {"capture's rate", [this] { doc.Capture().Edit([](CaptureBuffer& c) { c.timing.rateIndex += 1; }); }},
        {"live levels", [this] { doc.hardware.liveLevels = 0x15; }},
        {"mark", [this] { doc.marks.AddMark(1010, display::Rgb(1, 2, 3), "M3"); }},
        {"row height", [this] { doc.rows.items[0].height = 50; }},
        {"row order", [this] { doc.rows.Move(0, 1); }},
        {"grid", [this] { doc.display.showGrid = 0; }},
        {"zoom", [this] { doc.display.zoomSample = 7; }},
        {"first row", [this] { window.Layout().SetFirstVisibleRow(1); }},
        {"size", [this] { window.resize(1000, 600); }},
    };
    for (const auto& [name, change] : changes) {
        window.grab();
        EXPECT_FALSE(window.PictureChanged()) << name;
        change();
        EXPECT_TRUE(window.PictureChanged()) << name;
        window.grab();
        EXPECT_FALSE(window.PictureChanged()) << name;
    }
}

// A repaint of a part of the window draws the rest no newer: the picture still counts as
// changed, so that the repaint tick draws all of it.
TEST_F(WindowFixture, APartRepaintedLeavesThePictureToBeDrawnWhole) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    ASSERT_FALSE(window.PictureChanged());
    doc.Capture().Edit([](CaptureBuffer& c) { c.words[5] ^= 1; });
    window.repaint(QRect(300, 30, 400, 200));
    EXPECT_TRUE(window.PictureChanged());
    QRegion twoParts(QRect(0, 0, 100, 100));  // drawn through a frame of the window's size
    twoParts += QRect(500, 300, 100, 100);
    window.repaint(twoParts);
    EXPECT_TRUE(window.PictureChanged());
    window.repaint();
    EXPECT_FALSE(window.PictureChanged());
}

// Shown, the window draws straight into the screen's pixels, a whole repaint or a part of
// one, and keeps no frame of its own.
TEST_F(WindowFixture, ShownItPaintsOnTheScreensPixelsWithoutAFrameOfItsOwn) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto shot = [this] {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    window.repaint();
    EXPECT_EQ(window.FrameBytes(), 0);
    const QImage picture = window.Render();
    QImage screen = shot();
    ASSERT_EQ(screen.size(), picture.size());
    EXPECT_TRUE(screen == picture);

    EXPECT_TRUE(window.grab().toImage().convertToFormat(QImage::Format_RGB32) == picture);
    doc.display.zoomSample = 6;  // the part repainted shows the new zoom, the rest the old
    window.repaint(QRect(300, 30, 400, 200));
    EXPECT_EQ(window.FrameBytes(), 0);
    const QImage zoomed = window.Render();
    screen = shot();
    ASSERT_EQ(screen.size(), zoomed.size());
    const QRect part(300, 30, 400, 200), left(0, 0, 300, 600);
    EXPECT_TRUE(screen.copy(part) == zoomed.copy(part));
    EXPECT_TRUE(screen.copy(left) == picture.copy(left));
    EXPECT_FALSE(screen.copy(left) == zoomed.copy(left));
}

TEST(MainFrame, StatusPaneShowsDemoOrTheStateWithCyclingDots) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    EXPECT_EQ(frame.windowTitle(), "Korvix (4.0.2.1)");
    doc.hardware.demo = 1;
    doc.hardware.status = STATUS_WAITING;
    frame.UpdateStatus();
    EXPECT_EQ(frame.StatusPaneText(), "Demo");
    doc.hardware.demo = 0;
    QStringList seen;
    for (int i = 0; i < 7; ++i) {
        frame.UpdateStatus();
        seen << frame.StatusPaneText();
    }
    // The dot counter kept running during the demo ticks: it wraps from 6 back to 1.
    for (const QString& s : seen) {
        EXPECT_TRUE(s.startsWith("Waiting for trigger."));
        EXPECT_LE(s.size(), QString("Waiting for trigger").size() + 6);
    }
    EXPECT_NE(seen.indexOf("Waiting for trigger......"), -1);
    EXPECT_NE(seen.indexOf("Waiting for trigger."), -1);
    doc.hardware.status = STATUS_COMPLETED;
    frame.UpdateStatus();
    EXPECT_EQ(frame.StatusPaneText(), "New Acquisition Completed");
}

}  // namespace

namespace {

TEST(MainFrame, StartsOnTheEmulatorDrawsCapturesAndShutsDown) {
    TestApp();
    setenv("PROBELINK_BACKEND", "emulator", 1);
    CLADoc doc;
    {
        WiredFrame frame(doc, true);
        frame.resize(900, 600);
        frame.show();
        frame.View()->Start("");
        QElapsedTimer waited;
        waited.start();
        while (frame.View()->CapturesArrived() == 0 && waited.elapsed() < 20000) QTest::qWait(50);
        EXPECT_GT(frame.View()->CapturesArrived(), 0);
        EXPECT_EQ(doc.hardware.demo.load(), 0);
        frame.View()->Waveform()->repaint();
        EXPECT_GT(frame.View()->Waveform()->PaintedCaptures(), 0);
        frame.close();
    }
    unsetenv("PROBELINK_BACKEND");
}

}  // namespace

namespace {

TEST(CLAViewLayout, ScrollBarsFollowTheRowsAndTheNameColumn) {
    TestApp();
    CLADoc doc;
    QtPrompts prompts(nullptr, true);
    CLAView view(doc, prompts);
    view.resize(900, 600);
    doc.signalTable.ClearBuses();
    SignalTable::AddBus(doc.signalTable.buses, 0x3, kLsbOnTop, kStyleDigital, kFormatHex);
    doc.rows.Clear();
    doc.SyncRowsWithBuses();
    view.Waveform()->SetDocument(&doc);
    view.Waveform()->Render();
    // The panel hidden: the window has the view's width but the arrow button's.
    view.SetPanelVisible(false);
    const int arrow = view.ArrowButton()->width();

    QScrollBar* vertical = nullptr;
    QScrollBar* horizontal = nullptr;
    for (QScrollBar* bar : view.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        (bar->orientation() == Qt::Vertical ? vertical : horizontal) = bar;
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_TRUE(vertical->isHidden());
    EXPECT_EQ(view.Waveform()->width(), 900 - arrow);
    EXPECT_EQ(horizontal->x(), view.Waveform()->Layout().NameColumnWidth());
    EXPECT_EQ(horizontal->maximum(), 2047);
    EXPECT_EQ(horizontal->y(), view.Waveform()->height());

    // Rows taller than the window: the bar appears with range 0 … n + 1 and narrows the window.
    doc.rows.items[0].height = 560;
    doc.rows.SetExpanded(0, 1);
    doc.rows.MarkChanged();
    view.Waveform()->Render();
    view.RecalcLayout();
    EXPECT_FALSE(vertical->isHidden());
    EXPECT_EQ(vertical->minimum(), 0);
    EXPECT_EQ(vertical->maximum(), view.Waveform()->Layout().VerticalScrollRange() + 1);
    EXPECT_GT(view.Waveform()->Layout().VerticalScrollRange(), 0);
    EXPECT_EQ(view.Waveform()->width(), 900 - arrow - vertical->width());
    vertical->setValue(1);
    view.Waveform()->Render();
    EXPECT_EQ(view.Waveform()->Layout().FirstVisibleRow(), 1);

    // Laid out again with nothing changed, the window keeps its size; the hit test and the
    // splitter limit still use the window's own width, not the view's.
    view.RecalcLayout();
    const int windowWidth = view.Waveform()->width();
    EXPECT_EQ(view.Waveform()->Layout().ClientRect().Width(), windowWidth);
    EXPECT_EQ(view.Waveform()->Layout().HitTest(windowWidth + 2, 300), -1);
    view.Waveform()->Layout().SetNameColumnWidth(windowWidth - 99);
    EXPECT_EQ(view.Waveform()->Layout().NameColumnWidth(), 100);

    // The splitter moves the horizontal bar's left end with the column edge.
    view.Waveform()->Layout().SetNameColumnWidth(250);
    view.RecalcLayout();
    EXPECT_EQ(horizontal->x(), 250);
}

}  // namespace
