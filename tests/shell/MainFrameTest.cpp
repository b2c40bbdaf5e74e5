// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame as a user meets it: menus and their language texts, the tool bar, status
// panes, the measurement bar, the language switch and Exit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "acquisition/AcquisitionCodes.h"
#include "common/QtTestApp.h"
#include "common/TempFolder.h"
#include "common/WiredFrame.h"
#include "document/CLADoc.h"
#include "language/LanguageFile.h"
#include "language/LanguageTable.h"
#include "shell/LanguageChoiceFile.h"
#include "ui/display/CLAView.h"
#include "ui/language/DialogText.h"

using shell::MenuCommand;

namespace {

// Finds a top-level menu by its place in the menu bar, 0 for File to 5 for Help, so the tests work
// the same after a language switch has changed the texts. `p` has to be a valid position.
QMenu* TopMenu(CMainFrame& frame, int p) {
    return frame.menuBar()->actions().at(p)->menu();
}

// Lists a menu's entries in order with separators as "---". An entry's shortcut text stays in,
// after its tab, and hidden entries would be listed too.
QStringList Texts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "---" : a->text());
    return texts;
}

// `content` is plain ini text, an [App] section with id=text lines; it is encoded here because the
// scan expects language files in their stored form.
void WriteLanguage(const TempFolder& folder, const std::string& file, const std::string& content) {
    folder.Write(file, shell::LanguageFile::Encode(content));
}

// Compares the built-in texts letter for letter, spelling and shortcut text included, so a change
// to a resource text has to be made here as well.
TEST(MainFrameMenus, BuiltInTextsOrderAndNoEnableCompress) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    QStringList tops;
    for (QAction* a : frame.menuBar()->actions()) tops << a->text();
    EXPECT_EQ(tops, (QStringList{"File", "View", "Setup", "Analyzer", "Utility", "Help"}));
    EXPECT_EQ(
        Texts(TopMenu(frame, 0)),
        (QStringList{"New Project", "Load Project", "Save Project", "Save Project As...", "Recent Projects",
                     "---", "Export As CSV File", "Export As TXT File", "Export As BMP File",
                     "Export As PNG File", "Export As PDF File", "Rxport File When Trigger", "---",
                     "Print...\tCtrl+P", "Print Preview...", "Exit...\tCtrl+X"}));
    // Only the first of the three 80106 texts is ever reached.
    const QStringList view = Texts(TopMenu(frame, 1));
    // Skips the first six entries. As the rest has to equal the list, this also fixes the number
    // of entries in View at nine.
    EXPECT_EQ(view.mid(6), (QStringList{"Zoom In\tCtrk+1", "Zoom Out\tCtrl+2", "Zoom All\tCtrl+3"}));
    EXPECT_EQ(Texts(TopMenu(frame, 2)),
              (QStringList{"Signals Name Setup", "Bus Setup\tCtrl+B", "Trigger Setup\tCtrl+R"}));
    EXPECT_EQ(Texts(TopMenu(frame, 5)), (QStringList{"Help Content...\tF1", "About", "Celbrate"}));
    EXPECT_EQ(Texts(frame.LanguageMenu()), (QStringList{"Default(English)", "---"}));
    EXPECT_TRUE(frame.Action(MenuCommand::kLanguageDefault)->isChecked());
    // Without cel.ini the start-up rule takes the third entry of Utility, which has one.
    frame.ApplyStartupMenuRule();
    // Since `Texts()` would list a hidden entry too, the third entry has to be gone from the menu,
    // not just invisible.
    EXPECT_EQ(Texts(TopMenu(frame, 4)), (QStringList{"Language"}));
}

TEST(MainFrameMenus, ShortcutsIconsAndDisabledEntries) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    // New Project shows no shortcut in its text, yet has one; the key binding and the text after a
    // tab are checked separately for that reason.
    EXPECT_EQ(frame.Action(MenuCommand::kNewProject)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(frame.Action(MenuCommand::kExit)->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(frame.Action(MenuCommand::kHelpContent)->shortcut(), QKeySequence("F1"));
    for (MenuCommand c :
         {MenuCommand::kNewProject, MenuCommand::kLoadProject, MenuCommand::kSaveProject, MenuCommand::kPrint,
          MenuCommand::kBusSetup, MenuCommand::kTriggerSetup, MenuCommand::kZoomIn, MenuCommand::kZoomOut,
          MenuCommand::kZoomAll, MenuCommand::kScrollToFirstSample, MenuCommand::kScrollToTrigger,
          MenuCommand::kScrollToLastSample, MenuCommand::kHelpContent})
        EXPECT_FALSE(frame.Action(c)->icon().isNull()) << frame.Action(c)->text().toStdString();
    // The entries that open dialogs, and Print.
    for (MenuCommand c : {MenuCommand::kZoomIn, MenuCommand::kBusSetup, MenuCommand::kTriggerSetup,
                          MenuCommand::kSignalNameSetup, MenuCommand::kCalibrate, MenuCommand::kPluginManager,
                          MenuCommand::kNewMark, MenuCommand::kNewMeasurement,
                          MenuCommand::kExportOnTriggerSetup, MenuCommand::kPrint})
        EXPECT_TRUE(frame.Action(c)->isEnabled()) << frame.Action(c)->text().toStdString();
    // The tool bar: 13 buttons with their tips, four separators, the overview gap last.
    QStringList tips;
    int separators = 0;
    // Separators are sorted out first. Of the rest only actions shown as a QToolButton and having
    // a tip count, which leaves out other widgets placed in the bar, such as the gap.
    for (QAction* a : frame.ToolBar()->actions()) {
        if (a->isSeparator())
            ++separators;
        else if (!a->toolTip().isEmpty() && frame.ToolBar()->widgetForAction(a)->inherits("QToolButton"))
            tips << a->toolTip();
    }
    EXPECT_EQ(separators, 4);
    EXPECT_EQ(tips.size(), 13);
    // The tips are collected in the bar's order, so first and last also check where the two ends
    // lie.
    EXPECT_EQ(tips.first(), "New Project");
    EXPECT_EQ(tips.last(), "Open Korvix Help");
    EXPECT_EQ(frame.ToolBar()->iconSize(), QSize(24, 24));
}

TEST(MainFrameMenus, LanguageItemsReTextTheMenusAndAreChecked) {
    TestApp();
    TempFolder folder;
    // Id 8888 is the name shown in the Language menu, 800 the File menu and 80000 New Project.
    // This file leaves out most ids.
    WriteLanguage(folder, "a.lug", "[App]\r\n8888=Alpha\r\n800=AFile\r\n80000=ANew\r\n");
    WriteLanguage(folder, "b.lug",
                  "[App]\r\n8888=Beta\r\n800=Datei\r\n80000=Neu\r\n80202=Trigger#Strg+R\r\n"
                  "80203=Kompression\r\n8040000=Englisch\r\n");
    shell::LanguageTable language;
    language.SetFolder(folder.path.string());
    language.ScanLanguageFiles();
    CLADoc doc;
    WiredFrame frame(doc, language, true);
    EXPECT_EQ(Texts(frame.LanguageMenu()), (QStringList{"Default(English)", "---", "Alpha", "Beta"}));
    // Positions 0 and 1 are the default entry and the separator, so position 3 is the second
    // language found, index 1 in the table.
    frame.LanguageMenu()->actions().at(3)->trigger();
    EXPECT_EQ(language.CurrentIndex(), 1);
    EXPECT_EQ(frame.menuBar()->actions().at(0)->text(), "Datei");
    EXPECT_EQ(frame.Action(MenuCommand::kNewProject)->text(), "Neu");
    // The "#" in the language file's text stands for the tab before the shortcut.
    EXPECT_EQ(frame.Action(MenuCommand::kTriggerSetup)->text(), "Trigger\tStrg+R");
    // An id the language lacks keeps the resource text.
    EXPECT_EQ(frame.Action(MenuCommand::kSaveProject)->text(), "Save Project...\tCtrl+S");
    // The default entry is itself translated, through id 8040000, while the languages keep the
    // names they give themselves.
    EXPECT_EQ(Texts(frame.LanguageMenu()), (QStringList{"Englisch", "---", "Alpha", "Beta"}));
    EXPECT_TRUE(frame.LanguageMenu()->actions().at(3)->isChecked());
    EXPECT_FALSE(frame.LanguageMenu()->actions().at(2)->isChecked());
    EXPECT_FALSE(frame.Action(MenuCommand::kLanguageDefault)->isChecked());
    // The file has a text for 80203, but Setup stays at its three entries: a translated text alone
    // must not bring an entry into the menu.
    EXPECT_EQ(Texts(TopMenu(frame, 2)).size(), 3);
    EXPECT_FALSE(Texts(TopMenu(frame, 2)).join("|").contains("Kompression"));
    frame.Action(MenuCommand::kLanguageDefault)->trigger();
    // -1 means that no language file is in use and the built-in texts apply.
    EXPECT_EQ(language.CurrentIndex(), -1);
    EXPECT_EQ(frame.Action(MenuCommand::kNewProject)->text(), "New Project");
    EXPECT_TRUE(frame.Action(MenuCommand::kLanguageDefault)->isChecked());
}

TEST(MainFrameStatus, DemoWithoutDotsAndTheStateWithCyclingDots) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    doc.hardware.demo = 1;
    doc.hardware.status = STATUS_SEARCHING;
    // Eight ticks are more than a full round of six dots, so dots added to "Demo" would show up.
    // The searching state must not show through either.
    for (int i = 0; i < 8; ++i) {
        frame.UpdateStatus();
        EXPECT_EQ(frame.StatusPaneText(), "Demo");
    }
    doc.hardware.demo = 0;
    doc.hardware.status = STATUS_CONFIGURE;
    QStringList seen;
    // Twelve ticks give eleven steps, enough to pass from six dots back to one wherever the count
    // starts.
    for (int i = 0; i < 12; ++i) {
        frame.UpdateStatus();
        seen << frame.StatusPaneText();
    }
    // One more dot every tick up to six, then one again.
    for (int i = 1; i < seen.size(); ++i) {
        // Compares each text with the one before, so the starting count does not matter: 3 then 4
        // passes, and so does 6 then 1.
        const int before = seen[i - 1].count('.'), now = seen[i].count('.');
        EXPECT_TRUE(now == before + 1 || (before == 6 && now == 1)) << seen[i].toStdString();
    }
    // The blanks are part of the format: two between date and time and four at the end.
    EXPECT_TRUE(
        frame.ClockPaneText().contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d    $")));
    EXPECT_EQ(frame.MessagePaneText(), "Ready");
}

// "New Acquisition Completed" stays while the instrument then waits in "Connect", whether
// or not a tick fell into the completed state; any other state ends it.
TEST(MainFrameStatus, ACompletedCaptureStaysShownUntilTheStateMovesOn) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    doc.hardware.demo = 0;
    doc.hardware.status = STATUS_CONNECT;
    frame.UpdateStatus();
    EXPECT_EQ(frame.StatusPaneText(), "Connect");  // no capture yet
    struct Step {
        int status;
        const char* shown;
    };
    // Each step sets the state and ticks once. "Connect" appears with two different results: after
    // a completed capture the old text stays, while a new start clears it, so that the last
    // "Connect" shows as itself.
    const Step steps[] = {
        {STATUS_START, "New Acquisition Start"},
        {STATUS_COMPLETED, "New Acquisition Completed"},
        {STATUS_CONNECT, "New Acquisition Completed"},
        {STATUS_CONNECT, "New Acquisition Completed"},
        {STATUS_START, "New Acquisition Start"},
        {STATUS_CONNECT, "Connect"},  // stopped before a capture completed
    };
    for (const Step& step : steps) {
        doc.hardware.status = step.status;
        frame.UpdateStatus();
        EXPECT_EQ(frame.StatusPaneText(), step.shown) << step.status;
    }
}

// While the frame lives, a dialog is wide enough for its title in a title bar, whether
// the title was set before it was first shown or afterwards.
TEST(MainFrame, DialogsAreWideEnoughForTheirTitles) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    QDialog before(&frame);
    before.setWindowTitle("Sample Rate of the VCD File");
    before.show();
    // Lets pending events run, so that any widening done in answer to them has taken place before
    // the width is read.
    QApplication::processEvents();
    EXPECT_GE(before.width(), ui::TitleBarWidth(before));
    // The width asked for has to exceed that of the bare title text; otherwise the check above
    // would leave no room for the rest of the title bar.
    EXPECT_GT(ui::TitleBarWidth(before), QFontMetrics(before.font()).horizontalAdvance(before.windowTitle()));
    QDialog after(&frame);
    after.show();
    after.setWindowTitle("Neue Messung mit einem langen Titel");
    QApplication::processEvents();
    // This dialog was already on screen when its longer title came, so it is the minimum width
    // that is checked here.
    EXPECT_GE(after.minimumWidth(), ui::TitleBarWidth(after));
}

// At the smallest window a sixth of its width is less than the date and time: the clock
// pane keeps room for them.
TEST(MainFrameStatus, TheClockPaneHoldsTheDateAndTimeAtTheSmallestWindow) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    frame.resize(kMainFrameMinWidth, kMainFrameMinHeight);
    frame.show();
    frame.UpdateStatus();
    QApplication::processEvents();
    auto* clock = frame.findChild<QLabel*>("clockPane");
    ASSERT_NE(clock, nullptr);
    // Makes sure the window really took the smallest size and was not kept wider by its contents;
    // at a greater width the checks below would prove little.
    EXPECT_EQ(frame.width(), kMainFrameMinWidth);
    // Measures the room inside the label's frame against the text without its trailing blanks,
    // which may be cut off.
    EXPECT_GE(clock->contentsRect().width(), clock->fontMetrics().horizontalAdvance(clock->text().trimmed()));
    EXPECT_GE(clock->width(), kMainFrameMinWidth / 6);
}

TEST(MainFrameStatus, PanesAreASixthOfTheWidthAndPromptsShowInPaneZero) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    // A sixth of 1200 is 200, the width expected of both panes below.
    frame.resize(1200, 700);
    frame.show();
    QTest::qWait(20);
    EXPECT_EQ(frame.findChild<QWidget*>("statusPane")->width(), 200);
    EXPECT_EQ(frame.findChild<QWidget*>("clockPane")->width(), 200);
    // Sends the frame the status text event that pointing at the entry would send.
    frame.Action(MenuCommand::kScrollToLastSample)->showStatusText(&frame);
    EXPECT_EQ(frame.MessagePaneText(), "Scroll to End Sample");
    // About has no prompt of its own, so the pane goes back to "Ready" instead of keeping the
    // previous prompt.
    frame.Action(MenuCommand::kAbout)->showStatusText(&frame);
    EXPECT_EQ(frame.MessagePaneText(), "Ready");
}

// The bar, the menu check, the stored setting and the document's `measurementBarShown` have to
// agree after each switch, off and on again.
TEST(MainFrameMeasurementBar, ShowMeasurementTogglesTheBarAndTheSetting) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    EXPECT_EQ(frame.MeasurementBar()->windowTitle(), "Meausre");
    EXPECT_TRUE(frame.IsMeasurementBarVisible());
    frame.Action(MenuCommand::kShowMeasurement)->trigger();
    EXPECT_FALSE(frame.IsMeasurementBarVisible());
    EXPECT_EQ(doc.display.showMeasurement, 0);
    EXPECT_FALSE(frame.Action(MenuCommand::kShowMeasurement)->isChecked());
    EXPECT_FALSE(doc.measurementBarShown());
    frame.Action(MenuCommand::kShowMeasurement)->trigger();
    EXPECT_TRUE(frame.IsMeasurementBarVisible());
    EXPECT_EQ(doc.display.showMeasurement, 1);
    EXPECT_TRUE(frame.Action(MenuCommand::kShowMeasurement)->isChecked());
}

TEST(MainFrameMeasurementBar, ItsCloseButtonHidesItAndClearsTheViewCheck) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    frame.show();
    // Qt gives the close button of a dock widget this object name. The frame has to be shown
    // first, or the button would not count as visible.
    auto* close = frame.MeasurementBar()->findChild<QAbstractButton*>("qt_dockwidget_closebutton");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    close->click();
    EXPECT_FALSE(frame.IsMeasurementBarVisible());
    // The button hides the bar without going through the menu entry, so the check has to follow
    // the bar itself.
    EXPECT_FALSE(frame.Action(MenuCommand::kShowMeasurement)->isChecked());
    EXPECT_FALSE(doc.measurementBarShown());
}

TEST(MainFrameMeasurementBar, TheListKeepsTheSelectionWhileTheTextsStayTheSame) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, true);
    doc.marks.measurements.assign(1, Measurement{});
    frame.RefreshMeasurementList();
    ASSERT_EQ(frame.MeasurementList()->count(), 1);
    frame.MeasurementList()->setCurrentRow(0);
    // The item's address is kept to tell an untouched list from one rebuilt with equal texts; a
    // rebuild would make new items and lose the selected row.
    QListWidgetItem* item = frame.MeasurementList()->item(0);
    frame.RefreshMeasurementList();
    EXPECT_EQ(frame.MeasurementList()->item(0), item);
    EXPECT_EQ(frame.MeasurementList()->currentRow(), 0);
    // The opposite case: when the texts do change, the refresh has to take the old lines out.
    doc.marks.measurements.clear();
    frame.RefreshMeasurementList();
    EXPECT_EQ(frame.MeasurementList()->count(), 0);
}

TEST(MainFrameExit, ExitClosesWithoutAQuestionAndWritesLanSet) {
    TestApp();
    TempFolder folder;
    WriteLanguage(folder, "x.lug", "[App]\r\n8888=Xeno\r\n800=XFile\r\n");
    shell::LanguageTable language;
    language.SetFolder(folder.path.string());
    language.ScanLanguageFiles();
    CLADoc doc;
    // Even an untitled document must not bring up a question; a modal box here would keep the
    // frame from closing.
    doc.untitled = 1;
    // Both named files lie in the temporary folder, so the run leaves the user's own settings
    // alone.
    WiredFrame frame(doc, language, false, FramePaths{folder.File("lan.set"), {}, folder.File("cel.ini")});
    frame.show();
    frame.activateWindow();
    // Qt passes a shortcut on only in the active window; without this wait Ctrl+X could go
    // unheard.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Index 0 is the only language in the folder. It is the value that Exit has to write and that
    // is read back at the end.
    frame.SetLanguage(0);
    QTest::keyClick(&frame, Qt::Key_X, Qt::ControlModifier);
    QTest::qWait(20);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(shell::LanguageChoiceFile::Read(folder.File("lan.set")), 0);
}

TEST(MainFrameMessages, BoxesAreModalToTheWindowAndCentredOnIt) {
    TestApp();
    CLADoc doc;
    WiredFrame frame(doc, false);
    frame.setGeometry(100, 80, 1000, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QPoint centre;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* boxParent = nullptr;
    // Armed before the message is shown, because `ShowMessage` returns only when the box is
    // closed. The delay gives the box time to be placed. The lambda copies out what the checks
    // need, as the box is gone by then; if no box is found, the starting values make the checks
    // fail.
    QTimer::singleShot(100, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            centre = box->geometry().center();
            modality = box->windowModality();
            boxParent = box->parentWidget();
            box->close();
        }
    });
    doc.prompts->ShowMessage("Can't find hardware!");
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_EQ(boxParent, &frame);
    // The distance is the horizontal and vertical offsets added up: 2 pixels across and 2 down
    // still pass. The centre is that of the whole window with its title bar.
    EXPECT_LE((centre - frame.frameGeometry().center()).manhattanLength(), 4);
}

}  // namespace
