// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced trigger page.
#include "ui/trigger/CTrigPageAdvance.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/language/DialogText.h"

namespace {
// The place in this table is the combination's number: the same index picks the text, the radio
// button and the value kept in `combination`.
constexpr int kCombinationIds[kCombinationCount] = {1784, 1785, 1786, 1787};
}

CTrigPageAdvance::CTrigPageAdvance(const shell::LanguageTable& language, const SignalTable& table,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    for (int u = 0; u < kTriggerUnits; ++u) {
        blocks_[u] = new CTrigCondition(u, language, table, this);
        layout->addWidget(blocks_[u]);
    }
    // The radio buttons share this page as parent, which makes Qt treat them as one group:
    // checking one unchecks the others.
    for (int c = 0; c < kCombinationCount; ++c) {
        combination_[c] =
            new QRadioButton(ui::ControlText(language, kCombinationIds[c], CombinationText(c)), this);
        layout->addWidget(combination_[c]);
    }
    layout->addStretch();
}

void CTrigPageAdvance::Load(const TriggerPageValues<TriggerSetting>& values) {
    for (int u = 0; u < kTriggerUnits; ++u) blocks_[u]->Load(values.advanced[u], values.advancedSelection[u]);
    // A combination out of range checks nothing, so the buttons stay as they were; on a new page
    // none is checked, and Store then keeps the caller's value.
    if (values.combination >= 0 && values.combination < kCombinationCount)
        combination_[values.combination]->setChecked(true);
}

// Asks the blocks in unit order, so a field of the first unit is reported before one of the
// second. Meant to come before Store, which cannot report unreadable text.
QLineEdit* CTrigPageAdvance::UnreadField() const {
    for (int u = 0; u < kTriggerUnits; ++u)
        if (QLineEdit* edit = blocks_[u]->UnreadField()) return edit;
    return nullptr;
}

void CTrigPageAdvance::Store(TriggerPageValues<TriggerSetting>& values) const {
    for (int u = 0; u < kTriggerUnits; ++u)
        blocks_[u]->Store(values.advanced[u], values.advancedSelection[u]);
    for (int c = 0; c < kCombinationCount; ++c) {
        if (!combination_[c]->isChecked()) continue;
        values.combination = c;
        break;
    }
}
