// SPDX-License-Identifier: GPL-3.0-or-later
// Analyzer > Find... and Statistics... as a user meets them: the trigger setup's pages in
// find mode change nothing, the places are listed, counted and stepped through round the
// ends, and a histogram bar's click steps through its pulses.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "common/LanguageIndex.h"
#include "common/QtTestApp.h"
#include "common/WiredFrame.h"
#include "document/CLADoc.h"
#include "document/RecordingPrompts.h"
#include "language/LanguageTable.h"
#include "ui/display/CLAView.h"
#include "ui/display/WaveformWindow.h"
#include "ui/shell/FindTools.h"
#include "ui/trigger/CTrigPageEdge.h"
#include "ui/trigger/CTriggerSetupDlg.h"

using shell::MenuCommand;

namespace {

constexpr int kSignal = 6;  // A2
constexpr std::uint64_t kBit = std::uint64_t{1} << kSignal;

struct FindFixture : ::testing::Test, WithTestApp {
    FindFixture() {
        language.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
        language.ScanLanguageFiles();
        frame = std::make_unique<WiredFrame>(doc, language, true);
        tools = new FindTools(*frame, doc, language);
        doc.prompts = &prompts;
        // A pulse train on A2: 3 samples high, 7 low, rising at 10, 20, … 2040.
        CaptureBuffer c;
        for (int i = 0; i < kCaptureWords; ++i) c.words[static_cast<std::size_t>(i)] = i % 10 >= 7 ? kBit : 0;
        doc.Capture().Publish(c);
    }
    TriggerPageValues<TriggerSetting> RisingEdgePage() const {
        TriggerPageValues<TriggerSetting> page;
        page.edgeSignal = kSignal;
        return page;
    }
    CLADoc doc;
    shell::LanguageTable language;
    RecordingPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
    FindTools* tools = nullptr;
};

TEST_F(FindFixture, EntriesFollowInTheAnalyzerMenu) {
    QMenu* analyzer = nullptr;
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        if (menu->actions().contains(frame->Action(MenuCommand::kAutoSet))) analyzer = menu;
    ASSERT_NE(analyzer, nullptr);
    EXPECT_TRUE(analyzer->actions().contains(tools->FindAction()));
    EXPECT_EQ(tools->FindAction()->text(), "Find...");
    EXPECT_EQ(tools->FindNextAction()->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(tools->FindPreviousAction()->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    const int german = LanguageIndex(language, "Deutsch");
    if (german < 0) GTEST_SKIP() << "no German language file";
    frame->SetLanguage(german);
    EXPECT_EQ(tools->FindAction()->text(), "Suchen...");
    EXPECT_EQ(tools->StatisticsAction()->text(), "Statistik...");
}

TEST_F(FindFixture, PlacesAreListedCountedAndSteppedRoundTheEnds) {
    QSignalSpy jumps(tools, &FindTools::JumpRequested);
    tools->FindPage(kTriggerRisingEdge, RisingEdgePage());
    // The rising edges at 7, 17, … 2047.
    ASSERT_EQ(tools->Hits().size(), 205u);
    EXPECT_EQ(tools->Hits().front().first, 7);
    EXPECT_EQ(tools->List()->count(), 205);
    EXPECT_EQ(tools->CountPane()->text(), "205 places found");
    EXPECT_FALSE(tools->Dock()->isHidden());
    // The places are ticks on the ruler of the window.
    ASSERT_NE(frame->View(), nullptr);
    EXPECT_EQ(frame->View()->Waveform()->FoundPlaces().size(), 205u);
    ASSERT_EQ(jumps.count(), 1);  // the first place is shown at once
    EXPECT_EQ(jumps[0].at(0).toLongLong(), 7);
    tools->FindNextAction()->trigger();
    EXPECT_EQ(jumps.last().at(0).toLongLong(), 17);
    tools->FindPreviousAction()->trigger();
    tools->FindPreviousAction()->trigger();  // round the start to the last place
    EXPECT_EQ(jumps.last().at(0).toLongLong(), 2047);
    tools->FindNextAction()->trigger();
    EXPECT_EQ(jumps.last().at(0).toLongLong(), 7);
}

// A data condition on a bus of A8-A15 (the bench's counter): the stretch where the bus
// holds the value is one place.
TEST_F(FindFixture, ABusValueIsFoundWhereTheCounterHoldsIt) {
    std::uint64_t mask = 0;
    for (int k = 8; k <= 15; ++k) mask |= std::uint64_t{1} << (2 + 2 * k);  // A8 … A15
    SignalTable::AddBus(doc.signalTable.buses, mask, kLsbOnTop, kStyleDigital, kFormatHex);
    CaptureBuffer c;
    for (int i = 0; i < kCaptureWords; ++i) {
        const auto count = static_cast<std::uint64_t>(i / 10) & 0xFF;
        std::uint64_t word = 0;
        for (int k = 0; k < 8; ++k) word |= ((count >> k) & 1) << (2 + 2 * (8 + k));
        c.words[static_cast<std::size_t>(i)] = word;
    }
    doc.Capture().Publish(c);
    TriggerPageValues<TriggerSetting> page;
    page.busId = doc.signalTable.buses.back().id;
    page.value = 0x2A;
    tools->FindPage(kTriggerData, page);
    ASSERT_EQ(tools->Hits().size(), 1u);
    EXPECT_EQ(tools->Hits()[0], (trigger::Hit{420, 10}));
}

// The dialog in find mode states a condition and leaves the document's trigger as it was.
TEST_F(FindFixture, TheFindDialogWritesNothingToTheTrigger) {
    const int typeBefore = doc.hardware.Trigger().triggerType;
    const auto edgeBefore = doc.hardware.Trigger().triggerA.edgeType;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CTriggerSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Slider()->isHidden());
        dialog->SelectType(kTriggerFallingEdge);
        dialog->EdgePage(kTriggerFallingEdge)->SetSignal(kSignal);
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(tools->Find());
    EXPECT_EQ(doc.hardware.Trigger().triggerType, typeBefore);
    EXPECT_EQ(doc.hardware.Trigger().triggerA.edgeType, edgeBefore);
    // The falling edges of A2 at 10, 20, … 2040.
    ASSERT_EQ(tools->Hits().size(), 204u);
    EXPECT_EQ(tools->Hits().front().first, 10);
}

TEST_F(FindFixture, StatisticsAndTheirBarsStepThroughThePulses) {
    StatisticsDialog dialog(doc);
    dialog.SignalList()->setCurrentIndex(kSignal);
    EXPECT_TRUE(dialog.Figures()->text().contains("high: 204")) << dialog.Figures()->text().toStdString();
    dialog.SeriesList()->setCurrentIndex(2);  // periods: all 10 samples, one bar
    const auto& bins = dialog.Histogram()->Data().bins;
    ASSERT_FALSE(bins.empty());
    EXPECT_EQ(bins[0].size(), 204u);
    QSignalSpy pulses(&dialog, &StatisticsDialog::PulseRequested);
    dialog.resize(500, 400);
    dialog.show();
    QTest::mouseClick(dialog.Histogram(), Qt::LeftButton, {}, QPoint(40, dialog.Histogram()->height() / 2));
    QTest::mouseClick(dialog.Histogram(), Qt::LeftButton, {}, QPoint(40, dialog.Histogram()->height() / 2));
    ASSERT_EQ(pulses.count(), 2);
    EXPECT_EQ(pulses[0].at(0).toLongLong(), 7);
    EXPECT_EQ(pulses[1].at(0).toLongLong(), 17);
    EXPECT_EQ(pulses[1].at(1).toLongLong(), 27);
    const std::string csv = dialog.SeriesCsv();
    EXPECT_EQ(csv.rfind("index,first sample,samples,seconds\r\n0,7,10,", 0), 0u) << csv.substr(0, 80);
}

}  // namespace
