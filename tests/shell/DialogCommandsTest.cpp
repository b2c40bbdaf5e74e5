// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's dialog commands: each entry opens its dialog, and Ok has its effects
// (display list in line with the buses, trigger commands queued, mark appended).
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "acquisition/AcquisitionCodes.h"
#include "common/DialogTestSupport.h"
#include "common/WiredFrame.h"
#include "document/CLADoc.h"
#include "ui/decode/CMarkDlg.h"
#include "ui/display/CLAView.h"
#include "ui/display/ControlPanel.h"
#include "ui/display/WaveformWindow.h"
#include "ui/document/CBusSetupDlg.h"
#include "ui/trigger/CTriggerSetupDlg.h"

using shell::MenuCommand;

namespace {

// Arms a zero-delay timer that will meet the dialog a command is about to open, so it has to be
// called before the command is triggered: a modal dialog holds up the triggering call, and the
// timer fires in the dialog's own event loop. There `act` presses buttons as a user would, and
// `*seen` records whether a dialog of type D was up. A dialog of another type is rejected, so the
// test fails on `seen` instead of hanging.
template <class D>
void OnModal(std::function<void(D&)> act, bool* seen) {
    // Captured by value because OnModal has returned before the lambda runs; `seen` has to outlive
    // the timer.
    QTimer::singleShot(0, [act, seen] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        *seen = d != nullptr;
        if (d)
            act(*d);
        else if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            other->reject();
    });
}

struct Commands : ::testing::Test, WithTestApp {
    // Declared before the frame, which refers to it, and so destroyed after it.
    CLADoc doc;
    WiredFrame frame{doc, true};
    bool seen = false;
};

TEST_F(Commands, BusSetupOkBringsTheDisplayListInLine) {
    OnModal<CBusSetupDlg>(
        [this](CBusSetupDlg& d) {
            d.AddBus();
            // The dialog works on `editBuses`; the test then looks for the result in `buses`,
            // after Ok.
            doc.signalTable.editBuses.back().mask = uint64_t{1} << 3;  // B0
            d.OkButton()->click();
        },
        &seen);
    frame.Action(MenuCommand::kBusSetup)->trigger();
    ASSERT_TRUE(seen);
    ASSERT_EQ(doc.signalTable.buses.size(), 2u);
    const int32_t id = doc.signalTable.buses.back().id;
    int rows = 0;
    // Adds 1 for each matching row, so a missing row (0) and a doubled one (2) both fail.
    for (const DisplayItem& it : doc.rows.items) rows += it.kind == kItemBus && it.id == id;
    EXPECT_EQ(rows, 1);
}

// The buses feed the trigger's masks: Ok sends the pre-trigger and the trigger again,
// Cancel nothing.
TEST_F(Commands, BusSetupQueuesTheTriggerCommandsOnOkOnly) {
    // Cancel goes first, while the queue is still empty; after Ok its commands could still be
    // there and spoil the Cancel check.
    for (const bool ok : {false, true}) {
        OnModal<CBusSetupDlg>(
            [ok](CBusSetupDlg& d) {
                if (ok)
                    d.OkButton()->click();
                else
                    d.CancelButton()->click();
            },
            &seen);
        frame.Action(MenuCommand::kBusSetup)->trigger();
        ASSERT_TRUE(seen);
        const std::vector<int> queued = frame.View()->Flow().QueuedCommands();
        // The order counts too: pre-trigger first, then trigger. The parentheses keep the comma in
        // the braces from splitting the macro's arguments.
        EXPECT_EQ(queued, ok ? (std::vector<int>{CMD_SET_PRETRIGGER, CMD_SET_TRIGGER}) : std::vector<int>{})
            << (ok ? "Ok" : "Cancel");
    }
}

TEST_F(Commands, TriggerSetupOkQueuesThePreTriggerAndTriggerCommands) {
    OnModal<CTriggerSetupDlg>(
        [](CTriggerSetupDlg& d) {
            d.SelectType(kTriggerFallingEdge);
            d.OkButton()->click();
        },
        &seen);
    frame.Action(MenuCommand::kTriggerSetup)->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(doc.hardware.Trigger().triggerType, kTriggerFallingEdge);
    const std::vector<int> queued = frame.View()->Flow().QueuedCommands();
    EXPECT_EQ(queued, (std::vector<int>{CMD_SET_PRETRIGGER, CMD_SET_TRIGGER}));
}

TEST_F(Commands, ThePanelsTriggerConditionButtonOpensTheTriggerDialog) {
    QPushButton* condition = frame.View()->Panel()->TriggerConditionButton();
    ASSERT_TRUE(condition->isEnabled());
    // Cancel is enough here, as only the opening is checked; it also lets `click()` return.
    OnModal<CTriggerSetupDlg>([](CTriggerSetupDlg& d) { d.CancelButton()->click(); }, &seen);
    condition->click();
    EXPECT_TRUE(seen);
}

TEST_F(Commands, TriggerSetupCancelQueuesNothing) {
    OnModal<CTriggerSetupDlg>([](CTriggerSetupDlg& d) { d.CancelButton()->click(); }, &seen);
    frame.Action(MenuCommand::kTriggerSetup)->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(frame.View()->Flow().QueuedCommands().empty());
}

TEST_F(Commands, NewMarkAppendsAtTheWindowsCentre) {
    OnModal<CMarkDlg>([](CMarkDlg& d) { d.OkButton()->click(); }, &seen);
    frame.Action(MenuCommand::kNewMark)->trigger();
    ASSERT_TRUE(seen);
    // Two marks are there beforehand, hence the count of 3 and the name M3.
    ASSERT_EQ(doc.marks.marks.size(), 3u);
    EXPECT_EQ(doc.marks.marks.back().name, "M3");
    EXPECT_EQ(doc.marks.marks.back().position, frame.View()->Waveform()->Cursor());
}

}  // namespace
