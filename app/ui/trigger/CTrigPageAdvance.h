// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced trigger page: the blocks of trigger units A and B and their combination.
#pragma once

#include <QWidget>
#include <array>

#include "trigger/TriggerModel.h"
#include "ui/trigger/CTrigCondition.h"

class QLineEdit;
class QRadioButton;

class CTrigPageAdvance : public QWidget {
    Q_OBJECT

  public:
    CTrigPageAdvance(const shell::LanguageTable& language, const SignalTable& table,
                     QWidget* parent = nullptr);

    // Both units, their selections and the combination.
    void Load(const TriggerPageValues<TriggerSetting>& values);
    // Writes both units and their selections; the combination of the first checked radio
    // button (none checked leaves it).
    void Store(TriggerPageValues<TriggerSetting>& values) const;
    // The first value field of either unit whose text is no number, or null.
    QLineEdit* UnreadField() const;

    CTrigCondition* Block(int unit) const { return blocks_[unit]; }
    QRadioButton* CombinationButton(int c) const { return combination_[c]; }

  private:
    std::array<CTrigCondition*, kTriggerUnits> blocks_{};
    std::array<QRadioButton*, kCombinationCount> combination_{};
};
