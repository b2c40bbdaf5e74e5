// SPDX-License-Identifier: GPL-3.0-or-later
// The menu commands that open the dialogs, and the measurement bar's context menu.
#include "ui/shell/DialogCommands.h"

#include <QAction>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <mutex>

#include "acquisition/AcquisitionCodes.h"
#include "display/ContextMenuTexts.h"
#include "document/CLADoc.h"
#include "shell/MainMenu.h"
#include "ui/acquisition/CCalibrationDlg.h"
#include "ui/decode/CPluginManagerDlg.h"
#include "ui/decode/MarkCommands.h"
#include "ui/display/CLAView.h"
#include "ui/display/ControlPanel.h"
#include "ui/display/WaveformWindow.h"
#include "ui/document/CBusSetupDlg.h"
#include "ui/document/CExportOnTriggerDlg.h"
#include "ui/document/CSignalNamesDlg.h"
#include "ui/shell/FrameHost.h"
#include "ui/trigger/CTriggerSetupDlg.h"

using shell::MenuCommand;

namespace {
// After the calibration dialog the command timer runs at this period.
constexpr int kCommandMsAfterCalibration = 200;

// The window's centre sample, clamped to the capture's last sample.
int64_t CentrePosition(CLAView& view, const CLADoc& doc) {
    const int64_t last = std::max<int64_t>(0, doc.ShownCapture().SampleCount() - 1);
    return std::clamp<int64_t>(view.Waveform()->Cursor(), 0, last);
}
}  // namespace

void WireDialogCommands(FrameHost& frame, CLADoc& doc) {
    FrameHost* host = &frame;
    QWidget* f = &frame.Window();
    CLAView* v = frame.View();
    CLADoc* d = &doc;
    auto repaint = [v] { v->Waveform()->update(); };
    frame.Wire(MenuCommand::kExportOnTriggerSetup, [f, d] { RunExportOnTriggerSetupDialog(f, *d); });
    frame.Wire(MenuCommand::kExportOnTriggerEnable, [host, d] {
        d->ToggleExportOnTrigger();
        host->RefreshChecks();
    });
    frame.WireCheck(MenuCommand::kExportOnTriggerEnable, [d] { return d->exportOnTrigger.enabled != 0; });
    frame.Wire(MenuCommand::kSignalNameSetup, [f, d, repaint] {
        if (RunSignalNamesDialog(f, *d)) repaint();
    });
    // Bus changes alter the trigger's masks: the view lays out again and sends the trigger.
    frame.Wire(MenuCommand::kBusSetup, [f, d, v] {
        if (RunBusSetupDialog(f, *d, 0)) v->AfterBusSetup();
    });
    frame.Wire(MenuCommand::kTriggerSetup, [f, d, v] {
        if (!RunTriggerSetupDialog(f, *d)) return;
        v->Flow().QueueSetting(CMD_SET_PRETRIGGER);
        v->Flow().QueueSetting(CMD_SET_TRIGGER);
    });
    // The panel's Trigger Condition button opens the same dialog.
    QPushButton* condition = v->Panel()->TriggerConditionButton();
    condition->setEnabled(true);
    QObject::connect(condition, &QPushButton::clicked, frame.Action(MenuCommand::kTriggerSetup),
                     &QAction::trigger);
    frame.Wire(MenuCommand::kNewMark, [f, d, v, repaint] {
        if (RunNewMarkDialog(f, *d, CentrePosition(*v, *d))) repaint();
    });
    frame.Wire(MenuCommand::kNewMeasurement, [f, d] { RunNewMeasurementDialog(f, *d); });
    frame.Wire(MenuCommand::kPluginManager, [f, d, repaint] {
        if (RunPluginManagerDialog(f, *d)) repaint();
    });
    frame.Wire(MenuCommand::kCalibrate, [f, d, v] {
        // No command reaches the instrument while the dialog talks to it; its own calls go
        // through the session's device lock, so a command that outlasts the wait (a lost
        // instrument) is never on the wire at the same time.
        v->SuspendCommands();
        RunCalibrationDialog(f, d->Language(), d->hardware);
        // The dialog sets both levels to its test voltage, also when it is cancelled: the
        // level boxes show what the instrument now has.
        v->Panel()->RefreshLevelTexts();
        v->ResumeCommands(kCommandMsAfterCalibration);
    });
    AttachMeasurementMenu(*frame.MeasurementList(), doc);
}

void AttachMeasurementMenu(QListWidget& list, CLADoc& doc) {
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    QListWidget* l = &list;
    CLADoc* d = &doc;
    QObject::connect(l, &QListWidget::customContextMenuRequested, l, [l, d](const QPoint& at) {
        const QModelIndex index = l->indexAt(at);
        const int line = index.isValid() ? index.row() : -1;
        if (line >= 0) l->setCurrentRow(line);
        QMenu menu(l);
        QAction* add = menu.addAction(QString::fromStdString(d->AdditionText(display::kTextMenuNew)));
        QAction* remove =
            line >= 0 ? menu.addAction(QString::fromStdString(d->AdditionText(display::kTextMenuDelete)))
                      : nullptr;
        QAction* show =
            line >= 0
                ? menu.addAction(QString::fromStdString(d->AdditionText(display::kTextMenuShowPropertyDots)))
                : nullptr;
        QAction* chosen = menu.exec(l->viewport()->mapToGlobal(at));
        if (!chosen) return;
        if (chosen == add) RunNewMeasurementDialog(l, *d);
        if (chosen == remove) DeleteMeasurementCommand(*d, line);
        if (chosen == show) RunShowMeasurementDialog(l, *d, line);
    });
}
