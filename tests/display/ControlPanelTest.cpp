// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel driven as a user drives it, against the instant emulator: rate, clock,
// levels, knobs, Start/Stop, AutoSet with its progress window, the arrow button, the
// project named at start-up, and the whole window's regions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "Backend.h"
#include "CaptureControl.h"
#include "EmulatorBackend.h"
#include "SampleStream.h"
#include "acquisition/AcquisitionCodes.h"
#include "common/DialogTestSupport.h"
#include "common/GermanLocale.h"
#include "common/QtTestApp.h"
#include "common/TempFolder.h"
#include "common/WiredFrame.h"
#include "display/PanelRules.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "shell/MainMenu.h"
#include "ui/display/AutoSetProgress.h"
#include "ui/display/CLAView.h"
#include "ui/display/ControlPanel.h"
#include "ui/display/Knob.h"
#include "ui/display/WaveformWindow.h"

namespace {

// Polls the condition every 10 ms and runs the event loop in between, so timers, repaints and
// queued signals go on while a test waits. The condition is read before the clock, so one that
// already holds returns true without handling any event, and one that turns true during the last
// wait still counts.
bool WaitUntil(const std::function<bool()>& done, int ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// The program's main window on the instant emulator, started as the program starts it.
struct Program : ::testing::Test {
    void SetUp() override {
        TestApp();
        std::string error;
        auto backend = emulator::EmulatorBackend::Create(options, &error);
        ASSERT_TRUE(backend) << error;
        emu = backend.get();
        probelink::InstallBackend(std::move(backend));
        probelink::InstallSleep([](std::uint32_t) {});
        frame = std::make_unique<WiredFrame>(doc, true);
        frame->resize(1280, 800);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        view = frame->View();
        panel = view->Panel();
    }
    void TearDown() override {
        frame.reset();
        probelink::InstallSleep(nullptr);
        probelink::InstallBackend(nullptr);
    }
    void StartAndCapture() {
        view->Start("");
        ASSERT_EQ(doc.hardware.demo.load(), 0);
        ASSERT_TRUE(WaitUntil([&] { return view->CapturesArrived() > 0 && doc.hardware.idle == 0; }));
    }
    std::uint64_t Register7() const { return emu->Registers()[7]; }
    bool Quiet() {
        if (!doc.hardware.idle || doc.hardware.busy) return false;
        for (int code : view->Flow().QueuedCommands())
            if (code != CMD_CHECK) return false;
        return true;
    }
    int Queued(int code) {
        const auto q = view->Flow().QueuedCommands();
        return static_cast<int>(std::count(q.begin(), q.end(), code));
    }

    // Read in SetUp, so a derived fixture that wants other emulator options has to set them in its
    // constructor.
    std::string options = "counter,instant";
    emulator::EmulatorBackend* emu = nullptr;
    // Declared before frame, which holds on to it: members are destroyed in reverse order, so the
    // document outlives the window even if TearDown did not reset it.
    CLADoc doc;
    std::unique_ptr<CMainFrame> frame;
    CLAView* view = nullptr;
    ControlPanel* panel = nullptr;
};

// The window runs unattended here, so its message boxes are lines on standard error.
TEST_F(Program, ASeriesThatCannotBeWrittenSaysSo) {
    TempFolder folder;
    doc.exportOnTrigger.ApplySetup(1, kExportCsv, (folder.path / "missing" / "Korvix.CSV").string());
    doc.ToggleExportOnTrigger();
    testing::internal::CaptureStderr();
    StartAndCapture();  // a capture counts once its export has been reported
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("korvix: Couldn't save file: "), std::string::npos) << said;
    EXPECT_EQ(doc.exportOnTrigger.exportedCount, 0);
}

// The document takes the new rate within the key press, while the register follows only after the
// run has stopped, been set up and started again. That is why the index is checked at once and the
// register is waited for.
TEST_F(Program, ChangingTheRateDuringARunStopsSendsAndRestartsInTheModesMode) {
    StartAndCapture();
    const std::uint64_t before = (Register7() >> 16) & 0xFF;
    const int index = panel->RateList()->currentIndex();
    panel->RateList()->setFocus();
    QTest::keyClick(panel->RateList(), Qt::Key_Down);  // one rate slower
    EXPECT_EQ(doc.hardware.rateIndex, index + 1);
    const int captures = view->CapturesArrived();
    // More than one new capture is asked for, since a single one could still stem from the old
    // rate: with 5 captures counted at the key press, the wait ends at 7.
    ASSERT_TRUE(WaitUntil([&] {
        return ((Register7() >> 16) & 0xFF) != before && doc.hardware.idle == 0 &&
               view->CapturesArrived() > captures + 1;
    }));
    EXPECT_EQ(doc.hardware.runMode, RUN_MODE_AUTO);
    EXPECT_EQ(panel->StartButton()->text(), "Stop");
}

// Each Down key picks the next mode while a run is going, so the second change arrives on top of
// the first one's restart. The run must still end in the mode picked last.
TEST_F(Program, TheTriggerModeListRestartsTheRunInItsMode) {
    StartAndCapture();
    panel->TriggerModeList()->setFocus();
    QTest::keyClick(panel->TriggerModeList(), Qt::Key_Down);
    QTest::keyClick(panel->TriggerModeList(), Qt::Key_Down);  // Single: one capture, then idle
    ASSERT_TRUE(WaitUntil([&] { return doc.hardware.runMode == RUN_MODE_SINGLE && Quiet(); }));
    // Waited for apart from the run's state, because the button's text may change only after the
    // flow has gone quiet.
    ASSERT_TRUE(WaitUntil([&] { return panel->StartButton()->text() == "Start"; }));
}

// A Single capture's end stays readable in the state pane after the run has ended, not
// only for the moment between the capture and the run's end.
TEST_F(Program, ASingleCapturesCompletionStaysInTheStatePane) {
    StartAndCapture();
    panel->TriggerModeList()->setFocus();
    QTest::keyClick(panel->TriggerModeList(), Qt::Key_Down);
    QTest::keyClick(panel->TriggerModeList(), Qt::Key_Down);  // Single
    ASSERT_TRUE(WaitUntil([&] { return doc.hardware.runMode == RUN_MODE_SINGLE && Quiet(); }));
    ASSERT_TRUE(WaitUntil([&] { return panel->StartButton()->text() == "Start"; }));
    ASSERT_EQ(doc.hardware.status.load(), STATUS_CONNECT);
    QCoreApplication::processEvents();
    frame->UpdateStatus();
    EXPECT_EQ(frame->StatusPaneText(), "New Acquisition Completed");
    QCoreApplication::processEvents();
    frame->UpdateStatus();  // and still after the next tick
    EXPECT_EQ(frame->StatusPaneText(), "New Acquisition Completed");
    // Another project shown in its place (New, Load and the imports all rebuild the view):
    // the completion was that of the capture it replaced.
    view->RebuildFromDocument();
    ASSERT_TRUE(WaitUntil([&] { return Quiet() && doc.hardware.status.load() == STATUS_CONNECT; }));
    frame->UpdateStatus();
    EXPECT_EQ(frame->StatusPaneText(), "Connect");
}

TEST_F(Program, StartStopsAndStartsAgain) {
    StartAndCapture();
    QTest::mouseClick(panel->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Quiet() && panel->StartButton()->text() == "Start"; }));
    const int stopped = view->CapturesArrived();
    // Long enough for a capture still under way, or a run that restarts by itself, to raise the
    // count.
    QTest::qWait(600);
    EXPECT_EQ(view->CapturesArrived(), stopped);
    QTest::mouseClick(panel->StartButton(), Qt::LeftButton);
    EXPECT_EQ(panel->StartButton()->text(), "Stop");
    ASSERT_TRUE(WaitUntil([&] { return view->CapturesArrived() > stopped; }));
}

// The cap must hold for both controls. Home asks for the first entry, index 0, and ends at index
// 2; ten large knob turns from there change nothing.
TEST_F(Program, ACompressedCaptureCapsTheRateListAndTheKnobAt200MS) {
    StartAndCapture();
    doc.Capture().Edit([](CaptureBuffer& c) { c.compressed = 1; });
    panel->RateList()->setFocus();
    QTest::keyClick(panel->RateList(), Qt::Key_Home);
    EXPECT_EQ(doc.hardware.rateIndex, 2);
    EXPECT_EQ(panel->RateList()->currentText(), "200 MS/s");
    // A long turn toward faster rates.
    panel->RateKnob()->setFocus();
    for (int i = 0; i < 10; ++i) QTest::keyClick(panel->RateKnob(), Qt::Key_PageUp);
    EXPECT_EQ(doc.hardware.rateIndex, 2);
    doc.Capture().Edit([](CaptureBuffer& c) { c.compressed = 0; });
    // One small step is enough to go from 2 to 1 once the flag is cleared. So the cap follows the
    // capture's present state, and the turns refused before are not stored up and paid back.
    QTest::keyClick(panel->RateKnob(), Qt::Key_Right);
    EXPECT_EQ(doc.hardware.rateIndex, 1);
}

TEST_F(Program, ExternalClockSwapsTheRateListForTheSignalList) {
    StartAndCapture();
    EXPECT_TRUE(panel->RateList()->isVisible());
    EXPECT_FALSE(panel->SignalList()->isVisible());
    panel->ClockList()->setFocus();
    QTest::keyClick(panel->ClockList(), Qt::Key_Down);
    EXPECT_EQ(doc.hardware.externalClock, 1);
    EXPECT_FALSE(panel->RateList()->isVisible());
    ASSERT_TRUE(panel->SignalList()->isVisible());
    EXPECT_EQ(panel->SignalList()->itemText(0), "ACLK");
    EXPECT_EQ(panel->SignalList()->itemText(1), "BCLK");
    EXPECT_EQ(panel->ClockList()->currentText(), "External Clock");
    panel->SignalList()->setFocus();
    QTest::keyClick(panel->SignalList(), Qt::Key_Down);
    EXPECT_EQ(doc.hardware.externalSource, 1);
    // Two settings changed in a row may leave at most two commands of these three kinds waiting,
    // so repeated changes do not pile up a set of commands each.
    EXPECT_EQ(Queued(CMD_SET_RATE) + Queued(CMD_RUN) + Queued(CMD_CHECK) <= 2, true);
}

// While the start-up still searches the instrument (its message may be on screen), the
// panel already shows the inner clock's controls only, not the rate and signal lists on
// top of each other.
TEST_F(Program, BeforeStartUpOnlyTheInnerClocksRateListShows) {
    // SetUp has shown the window but nobody has called Start, which is the state under test.
    // isVisible needs shown parents too, so the first check also proves that the panel is on
    // screen.
    EXPECT_TRUE(panel->RateList()->isVisible());
    EXPECT_FALSE(panel->SignalList()->isVisible());
}

// Behind the start-up's "Can't find hardware!" the view is laid out: the panel hangs at the
// right edge and the waveform window fills the rest, not the panel at the top left over
// widgets of no size.
TEST_F(Program, BehindTheStartUpsMessageTheViewIsLaidOut) {
    frame.reset();
    frame = std::make_unique<WiredFrame>(doc, false);  // a real message box
    frame->resize(1280, 720);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    view = frame->View();
    emu->Unplug();
    QRect panelArea, waveform;
    QString message;
    QTimer::singleShot(0, frame.get(), [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        message = box->findChild<QLabel*>("qt_msgbox_label")
                      ? box->findChild<QLabel*>("qt_msgbox_label")->text()
                      : QString();
        panelArea = view->PanelArea()->geometry();
        waveform = view->Waveform()->geometry();
        box->close();
    });
    view->Start("");
    EXPECT_EQ(message, "Can't find hardware!");
    EXPECT_GT(panelArea.left(), view->width() / 2) << panelArea.left() << " of " << view->width();
    EXPECT_GT(panelArea.right(), view->width() - 10) << panelArea.right() << " of " << view->width();
    EXPECT_GT(waveform.width(), view->width() / 2);
    EXPECT_GT(waveform.height(), view->height() / 2);
}

// The cursor is put at the end as the hardest case: a line edit scrolls to keep its cursor in
// view, so a text too wide for the field would lose its first characters. Position 0 at the left
// edge means that nothing was scrolled away.
TEST_F(Program, EveryLevelPresetShowsWhole) {
    for (int level = 0; level < 2; ++level) {
        QComboBox* list = panel->LevelList(level);
        for (int preset = 0; preset < list->count(); ++preset) {
            list->setCurrentIndex(preset);
            QLineEdit* edit = list->lineEdit();
            edit->end(false);
            edit->repaint();  // the edit scrolls its text as it paints
            // Scrolled text would put a later character at the left edge.
            EXPECT_EQ(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 3, edit->height() / 2)), 0)
                << list->currentText().toStdString();
        }
    }
}

TEST_F(Program, ATypedLevelIsSentAndANonNumberIsRefusedKeepingTheLevel) {
    DialogMessages messages;
    StartAndCapture();
    QLineEdit* edit = panel->LevelList(0)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "  1.234 ");
    EXPECT_EQ(doc.hardware.GetLevel(0).first, kLevelUserIndex);
    EXPECT_FLOAT_EQ(doc.hardware.GetLevel(0).second, 1.234f);
    ASSERT_TRUE(WaitUntil([&] {
        return Queued(CMD_SET_LEVELS) == 0 &&
               (Register7() & 0xFF) == probelink::ThresholdCode(doc.hardware.RawThreshold(0));
    }));
    panel->LevelList(1)->setFocus();  // leaving the list shows the level as it is kept
    EXPECT_EQ(panel->LevelList(0)->currentText(), "1.23");
    EXPECT_TRUE(messages.texts.isEmpty());

    for (const char* text : {"abc", "1.8V", "CMOS (2.50V)"}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        panel->LevelList(1)->setFocus();
        // Also "1.8V", whose "1.8" was taken on the way: the level is the one from before.
        EXPECT_EQ(doc.hardware.GetLevel(0), (std::pair<int, float>{kLevelUserIndex, 1.234f})) << text;
        EXPECT_EQ(panel->LevelList(0)->currentText(), "1.23") << text;
        ASSERT_TRUE(WaitUntil([&] { return !messages.texts.isEmpty(); })) << text;
        EXPECT_EQ(messages.texts.takeFirst().toStdString(), display::LevelRefusedText(0, text));
    }
    // Enter ends the typing as leaving the list does.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(panel->LevelList(0)->currentText(), "1.23");
    ASSERT_TRUE(WaitUntil([&] { return !messages.texts.isEmpty(); }));
    EXPECT_EQ(messages.texts.takeFirst().toStdString(), display::LevelRefusedText(0, "x"));

    // A preset chosen from the list.
    panel->LevelList(1)->setCurrentIndex(0);
    QTest::keyClick(panel->LevelList(1), Qt::Key_Down);
    EXPECT_EQ(doc.hardware.GetLevel(1).first, 1);
}

// Qt sets the C library's locale from the user's: under German a typed 1.65 (or 1,65) still
// reaches the instrument as 1.65 V, and the list shows it with a point.
TEST_F(Program, UnderAGermanLocaleLevelATypedAs165Gives165Volts) {
    GermanLocale german;
    REQUIRE_GERMAN_LOCALE(german);
    StartAndCapture();
    // The emulator holds the ideal calibration: 1.65 V is the raw setting 2.7 - 1.65.
    const std::uint64_t code165 = probelink::ThresholdCode(2.7f - 1.65f) & 0xFF;
    ASSERT_NEAR(emulator::ThresholdVolts(static_cast<int>(code165)), 1.65, 0.1);
    for (const char* text : {"1.65", "1,65"}) {
        // From another level first, so that each text is a change the instrument must get.
        doc.hardware.SetLevel(0, kLevelUserIndex, 3.0f);
        view->Flow().QueueSetting(CMD_SET_LEVELS);
        ASSERT_TRUE(
            WaitUntil([&] { return Queued(CMD_SET_LEVELS) == 0 && (Register7() & 0xFF) != code165; }));
        QLineEdit* edit = panel->LevelList(0)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        EXPECT_EQ(doc.hardware.GetLevel(0), (std::pair<int, float>{kLevelUserIndex, 1.65f})) << text;
        ASSERT_TRUE(WaitUntil([&] { return Queued(CMD_SET_LEVELS) == 0 && (Register7() & 0xFF) == code165; }))
            << text;
        panel->LevelList(1)->setFocus();
        EXPECT_EQ(panel->LevelList(0)->currentText(), "1.65") << text;
    }
}

// With no box checked, five knob steps leave both levels alone. After box 1 is checked the same
// five steps move level 1 only, and by five notches, not ten: the earlier turns are not applied
// afterwards.
TEST_F(Program, TheLevelKnobMovesTheCheckedLevelsOnly) {
    StartAndCapture();
    const auto a = doc.hardware.GetLevel(0), b = doc.hardware.GetLevel(1);
    panel->LevelKnob()->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(panel->LevelKnob(), Qt::Key_Up);
    EXPECT_EQ(doc.hardware.GetLevel(0), a);
    EXPECT_EQ(doc.hardware.GetLevel(1), b);
    QTest::mouseClick(panel->LevelBox(1), Qt::LeftButton);
    ASSERT_TRUE(panel->LevelBox(1)->isChecked());
    panel->LevelKnob()->setFocus();
    for (int i = 0; i < 5; ++i) QTest::keyClick(panel->LevelKnob(), Qt::Key_Up);
    EXPECT_EQ(doc.hardware.GetLevel(0), a);
    // One key press turns the knob by one notch, 2π / kNotches radians, and the last factor is the
    // level change per radian. The tolerance allows for the level being kept as a float.
    EXPECT_NEAR(doc.hardware.GetLevel(1).second,
                b.second + 5 * (2 * 3.14159265 / Knob::kNotches) * 0.01592356687898089, 1e-4);
    EXPECT_EQ(panel->LevelList(1)->currentText(),
              QString::asprintf("%.2f", static_cast<double>(doc.hardware.GetLevel(1).second)));
}

// Angles run from -π to π, so going from 3.1 to -3.1 looks like -6.2 radians but is a turn of 2π -
// 6.2, about 0.08. Without the wrap this would count as some 28 steps toward slower rates. A
// faster rate has a lower index, and the index stops at 0.
TEST_F(Program, TheRateKnobAcrossTheWrapTakesASmallStep) {
    StartAndCapture();
    const int index = doc.hardware.rateIndex;
    panel->OnRateKnob(3.1, false);  // from 0 to 3.1: 14 steps faster
    EXPECT_EQ(doc.hardware.rateIndex, std::max(0, index - 14));
    // Moves the index away from 0, where the first turn may have left it, so that a step in either
    // direction would show.
    panel->SetRateIndex(10);
    panel->OnRateKnob(-3.1, false);  // 0.08 radians the short way: no whole step
    EXPECT_EQ(doc.hardware.rateIndex, 10);
    panel->OnRateKnob(-2.8, true);  // 0.3 radians: one step
    EXPECT_EQ(doc.hardware.rateIndex, 9);
}

// The pointer goes round a circle of 30 pixels, from straight above the centre to its right.
// Screen y grows downward, hence the minus before the cosine: at 0 degrees the offset is (0, -30),
// at 90 degrees (30, 0).
TEST_F(Program, DraggingTheKnobTurnsItByThePointersTurn) {
    StartAndCapture();
    Knob* knob = panel->RateKnob();
    const int index = doc.hardware.rateIndex;
    const QPoint c = knob->rect().center();
    // A press alone does not move it; a quarter turn clockwise is seven steps faster.
    QTest::mousePress(knob, Qt::LeftButton, Qt::NoModifier, c + QPoint(0, -30));
    EXPECT_EQ(doc.hardware.rateIndex, index);
    for (int deg = 10; deg <= 90; deg += 10) {
        const double r = deg * 3.14159265 / 180;
        // Built by hand because the move must carry the left button as held down, which marks it
        // as part of a drag.
        QMouseEvent move(QEvent::MouseMove,
                         QPointF(c + QPoint(int(30 * std::sin(r)), int(-30 * std::cos(r)))),
                         knob->mapToGlobal(QPointF(c)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(knob, &move);
    }
    QTest::mouseRelease(knob, Qt::LeftButton, Qt::NoModifier, c + QPoint(30, 0));
    EXPECT_NEAR(knob->Angle(), 7 * 2 * 3.14159265 / Knob::kNotches, 1e-6);
    EXPECT_EQ(doc.hardware.rateIndex, std::max(0, index - 7));
    // Nine moves change the rate several times, yet one rate command waits for them all.
    EXPECT_EQ(Queued(CMD_SET_RATE), 1);
}

// The second press comes while the first command is still queued and must not add another. The
// button stays disabled for as long as the progress window is up.
TEST_F(Program, TwoAutoSetPressesQueueOneAndTheProgressWindowShows) {
    StartAndCapture();
    QTest::mouseClick(panel->AutoSetButton(), Qt::LeftButton);
    QTest::mouseClick(panel->AutoSetButton(), Qt::LeftButton);
    EXPECT_EQ(Queued(CMD_AUTOSET), 1);
    ASSERT_TRUE(WaitUntil([&] { return view->Progress() && view->Progress()->isVisible(); }));
    EXPECT_FALSE(panel->AutoSetButton()->isEnabled());
    const QImage picture = view->Progress()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(255, 255, 0));
    // Progress() needs no null check here, as the wait above has seen the window. The limit is
    // doubled because the whole search has to finish.
    ASSERT_TRUE(WaitUntil([&] { return !view->Progress()->isVisible(); }, 30000));
    EXPECT_TRUE(panel->AutoSetButton()->isEnabled());
}

TEST_F(Program, TheArrowButtonHidesThePanelAndTheWindowTakesTheWidth) {
    StartAndCapture();
    const int shownWidth = view->Waveform()->width();
    QTest::mouseClick(view->ArrowButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(view->ArrowButton()->arrowType(), Qt::LeftArrow);
    // Stays 0 when the vertical scroll bar is hidden, so the width sum below holds with and
    // without it. Only direct children are searched, which leaves out scroll bars inside other
    // widgets.
    int vbar = 0;
    for (QScrollBar* bar : view->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == Qt::Vertical && !bar->isHidden()) vbar = bar->width();
    EXPECT_EQ(view->Waveform()->width(), view->width() - view->ArrowButton()->width() - vbar);
    // QRect::right() is the last pixel inside, left + width - 1, so one is added to compare it
    // with a width.
    EXPECT_EQ(view->ArrowButton()->geometry().right() + 1, view->width());
    // Hiding the panel frees its own width and a gap of 3 pixels.
    EXPECT_EQ(shownWidth, view->Waveform()->width() - ControlPanel::kWidth - 3);
    QTest::mouseClick(view->ArrowButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(view->Waveform()->width(), shownWidth);
    EXPECT_EQ(view->ArrowButton()->arrowType(), Qt::RightArrow);
}

TEST_F(Program, TheWholeWindowShowsToolBarPanelAndWaveform) {
    StartAndCapture();
    // A capture can arrive before it is drawn; grabbing the window earlier could give a picture
    // without traces.
    ASSERT_TRUE(WaitUntil([&] { return view->Waveform()->PaintedCaptures() > 0; }));
    const QImage shot = frame->grab().toImage();
    // The widgets' places are mapped to the frame, since the grabbed picture has the frame's
    // coordinates.
    const QRect panelRect(panel->mapTo(frame.get(), QPoint(0, 0)), panel->size());
    const QRect toolRect(frame->ToolBar()->mapTo(frame.get(), QPoint(0, 0)), frame->ToolBar()->size());
    const QRect waveRect(view->Waveform()->mapTo(frame.get(), QPoint(0, 0)), view->Waveform()->size());
    EXPECT_TRUE(shot.rect().contains(panelRect));
    EXPECT_GE(toolRect.height(), 24);
    EXPECT_LT(toolRect.bottom(), waveRect.top());
    EXPECT_GT(panelRect.left(), waveRect.right());
    // Traces drawn: the wave area holds colours other than its black background.
    int coloured = 0;
    // Starts 40 pixels down and 120 pixels in, to keep headings and names out of the count, and
    // looks at every second pixel each way.
    for (int y = waveRect.top() + 40; y < waveRect.bottom(); y += 2)
        for (int x = waveRect.left() + 120; x < waveRect.right(); x += 2)
            if (shot.pixelColor(x, y) != QColor(0, 0, 0)) ++coloured;
    EXPECT_GT(coloured, 100);
    // The panel's Start button, in the panel region, and the tool bar's icons are painted.
    QImage tools = shot.copy(toolRect);
    // Counts dark pixels in the first 200 columns of the tool bar; a bar painted without its icons
    // would have few.
    int dark = 0;
    for (int y = 0; y < tools.height(); ++y)
        for (int x = 0; x < 200 && x < tools.width(); ++x) dark += tools.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 50);
}

// Adds nothing to the fixture; it gives the start-up test a suite name of its own.
struct ProjectAtStartUp : Program {};

// Start with a project path must show the file's data and leave the hardware idle. The loaded
// state lasts until a capture taken after the user's Start replaces it.
TEST_F(ProjectAtStartUp, AProjectNamedAtStartUpIsShownAndTheAcquisitionWaitsForStart) {
    TempFolder folder;
    const std::string path = folder.File("saved.kvx");
    {
        // This document lives only inside the block, so what is shown later can come only from the
        // file.
        CLADoc saved;
        saved.NewDocumentDefaults();
        saved.Capture().Edit([](CaptureBuffer& c) {
            // A two-bit count that holds each value for seven samples: words 0 to 6 are 0, words 7
            // to 13 are 1. Word 700 is checked below: 700 / 7 = 100, whose low two bits are 0.
            for (int i = 0; i < 2048; ++i) c.words[i] = (i / 7) & 0x3;
        });
        saved.Capture().hasData = 1;
        ASSERT_TRUE(WriteProject(saved, path));
    }
    view->Start(path);
    EXPECT_TRUE(view->ShowsLoadedProject());
    // Gives an unwanted automatic start time to deliver captures before the count is checked.
    QTest::qWait(1500);
    EXPECT_EQ(view->CapturesArrived(), 0);
    EXPECT_EQ(doc.hardware.idle, 1);
    EXPECT_EQ(panel->StartButton()->text(), "Start");
    EXPECT_EQ(doc.Capture().Snapshot().words[700], (700u / 7) & 0x3);
    QTest::mouseClick(panel->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view->CapturesArrived() > 0; }));
    EXPECT_FALSE(view->ShowsLoadedProject());
}

TEST_F(ProjectAtStartUp, TheProjectsTriggerModeAndHiddenMeasurementBarComeBack) {
    TempFolder folder;
    const std::string path = folder.File("single.kvx");
    {
        CLADoc saved;
        saved.NewDocumentDefaults();
        saved.hardware.runMode = RUN_MODE_SINGLE;
        saved.display.showMeasurement = 0;
        ASSERT_TRUE(WriteProject(saved, path));
    }
    ASSERT_TRUE(frame->IsMeasurementBarVisible());
    view->Start(path);
    EXPECT_EQ(panel->TriggerModeList()->currentIndex(), RUN_MODE_SINGLE);
    EXPECT_FALSE(frame->IsMeasurementBarVisible());
    // Start runs in the project's mode, and the next Save keeps it.
    QTest::mouseClick(panel->StartButton(), Qt::LeftButton);
    EXPECT_EQ(doc.hardware.runMode.load(), RUN_MODE_SINGLE);
    ASSERT_TRUE(WaitUntil([&] { return view->CapturesArrived() > 0 && Quiet(); }));
    EXPECT_EQ(doc.hardware.runMode.load(), RUN_MODE_SINGLE);

    // Loaded over a running window, through the recent list's path.
    frame->ShowMeasurementBar(true);
    panel->TriggerModeList()->setCurrentIndex(RUN_MODE_AUTO);
    view->LoadRecentProject(path);
    EXPECT_EQ(panel->TriggerModeList()->currentIndex(), RUN_MODE_SINGLE);
    EXPECT_FALSE(frame->IsMeasurementBarVisible());
}

TEST_F(Program, AfterTheCalibrationDialogTheLevelBoxesSayWhatTheInstrumentHas) {
    StartAndCapture();
    ASSERT_EQ(panel->LevelList(0)->currentText().toStdString().find("1.00"), std::string::npos);
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    frame->Action(shell::MenuCommand::kCalibrate)->trigger();
    for (int level = 0; level < 2; ++level) {
        EXPECT_EQ(doc.hardware.levelVolts[level].load(), 1.0f);
        EXPECT_EQ(panel->LevelList(level)->currentText(),
                  QString::fromStdString(display::FormatLevelText(1.0f)));
    }
}

// A laptop screen with the measurement bar docked, and the smallest window: Start and
// AutoSet are within reach by the panel's own scroll bar, and Start starts.
TEST_F(Program, StartAndAutoSetAreReachableOnASmallScreen) {
    StartAndCapture();
    for (const QSize size : {QSize(1280, 720), QSize(1366, 740), frame->minimumSize()}) {
        frame->resize(size);
        QApplication::processEvents();
        ASSERT_TRUE(frame->IsMeasurementBarVisible());
        QScrollArea* area = view->PanelArea();
        ASSERT_TRUE(area->isVisible());
        const QRect shown = area->viewport()->rect();
        area->ensureWidgetVisible(panel->StartButton(), 0, 0);
        for (QWidget* button :
             {static_cast<QWidget*>(panel->StartButton()), static_cast<QWidget*>(panel->AutoSetButton())}) {
            const QRect inArea(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(shown.contains(inArea)) << size.width() << "x" << size.height();
            const QRect inView(button->mapTo(view, QPoint(0, 0)), button->size());
            EXPECT_TRUE(view->rect().contains(inView)) << size.width() << "x" << size.height();
            const QRect inFrame(button->mapTo(frame.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(frame->rect().contains(inFrame)) << size.width() << "x" << size.height();
        }
    }
    frame->resize(1280, 720);
    QApplication::processEvents();
    view->PanelArea()->ensureWidgetVisible(panel->StartButton(), 0, 0);
    QTest::mouseClick(panel->StartButton(), Qt::LeftButton);  // Stop
    ASSERT_TRUE(WaitUntil([&] { return panel->StartButton()->text() == "Start"; }));
    QTest::mouseClick(panel->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return panel->StartButton()->text() == "Stop"; }));
}

// The wheel over the panel scrolls it; a list it passes over keeps its choice.
TEST_F(Program, TheWheelScrollsThePanelAndLeavesItsListsAlone) {
    StartAndCapture();
    frame->resize(1280, 720);
    QApplication::processEvents();
    QScrollBar* bar = view->PanelArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int mode = panel->TriggerModeList()->currentIndex();
    const int rate = panel->RateList()->currentIndex();
    for (QComboBox* list : {panel->TriggerModeList(), panel->RateList()}) {
        const QPoint at = list->rect().center();
        QWheelEvent turn(QPointF(at), list->mapToGlobal(QPointF(at)), {}, QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        const int before = bar->value();
        QApplication::sendEvent(list, &turn);
        EXPECT_GT(bar->value(), before);
        bar->setValue(0);
    }
    EXPECT_EQ(panel->TriggerModeList()->currentIndex(), mode);
    EXPECT_EQ(panel->RateList()->currentIndex(), rate);
}

}  // namespace
