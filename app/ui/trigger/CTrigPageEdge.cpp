// SPDX-License-Identifier: GPL-3.0-or-later
// The single-signal trigger pages.
#include "ui/trigger/CTrigPageEdge.h"

#include <QComboBox>
#include <QFormLayout>

#include "ui/language/DialogText.h"
#include "ui/trigger/CTrigPicture.h"
#include "ui/trigger/TriggerLists.h"

namespace {
constexpr int kTargetSignalId = 1601;
}

// The page keeps a reference to the signal table and reads it again on each SetSignal, so the
// table must outlive the page.
CTrigPageEdge::CTrigPageEdge(int type, const shell::LanguageTable& language, const SignalTable& table,
                             int signal, QWidget* parent)
    : QWidget(parent), table_(table), signal_(new QComboBox(this)), picture_(new CTrigPicture(type, this)) {
    auto* form = new QFormLayout(this);
    form->addRow(ui::ControlText(language, kTargetSignalId, "Target Signal:"), signal_);
    form->addRow(picture_);
    SetSignal(signal);
}

// The chosen row is a display position, which ChosenTriggerSignal turns back into a signal number;
// with no row chosen, position 0 counts.
int CTrigPageEdge::Signal() const {
    return ui::ChosenTriggerSignal(signal_);
}

void CTrigPageEdge::SetSignal(int signal) {
    ui::FillTriggerSignals(signal_, table_, signal);
}
