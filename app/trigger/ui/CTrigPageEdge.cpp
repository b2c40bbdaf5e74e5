// The single-signal trigger pages.
#include "trigger/ui/CTrigPageEdge.h"

#include <QComboBox>
#include <QFormLayout>

#include "language/ui/DialogText.h"
#include "trigger/ui/CTrigPicture.h"
#include "trigger/ui/TriggerLists.h"

namespace {
// Shows a list of signals above the picture of the trigger type. The list works in display
// positions, while SetSignal and Signal take and return signal numbers through the shared list
// helpers.
constexpr int kTargetSignalId = 1601;
}

CTrigPageEdge::CTrigPageEdge(int type, const shell::LanguageTable& language, const SignalTable& table,
                             int signal, QWidget* parent)
    : QWidget(parent), table_(table), signal_(new QComboBox(this)), picture_(new CTrigPicture(type, this)) {
    auto* form = new QFormLayout(this);
    form->addRow(ui::ControlText(language, kTargetSignalId, "Target Signal:"), signal_);
    form->addRow(picture_);
    SetSignal(signal);
}

int CTrigPageEdge::Signal() const {
    return ui::ChosenTriggerSignal(signal_);
}

void CTrigPageEdge::SetSignal(int signal) {
    // Refills the whole list, so the names are read from the table again on each call.
    ui::FillTriggerSignals(signal_, table_, signal);
}
