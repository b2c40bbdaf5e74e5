// SPDX-License-Identifier: GPL-3.0-or-later
// One block of the Advanced trigger page: the data, duration, edge and relative-value
// conditions of one trigger unit.
#pragma once

#include <QGroupBox>

#include "ProbeLink.h"
#include "trigger/TriggerModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
namespace shell {
class LanguageTable;
}

class CTrigCondition : public QGroupBox {
    Q_OBJECT

  public:
    CTrigCondition(int unit, const shell::LanguageTable& language, const SignalTable& table,
                   QWidget* parent = nullptr);

    void Load(const TriggerSetting& setting, const TriggerUnitSelection& selection);
    // Writes every field the block edits; the others of `setting` stay.
    void Store(TriggerSetting& setting, TriggerUnitSelection& selection) const;
    // The first value field whose text is no number (ReadValueText), or null.
    QLineEdit* UnreadField() const;

    QCheckBox* DataCheck() const { return data_; }
    QCheckBox* DurationCheck() const { return duration_; }
    QCheckBox* EdgeCheck() const { return edge_; }
    QCheckBox* RelativeCheck() const { return relative_; }
    QWidget* DataControls() const { return dataBox_; }
    QWidget* DurationControls() const { return durationBox_; }
    QWidget* EdgeControls() const { return edgeBox_; }
    QWidget* RelativeControls() const { return relativeBox_; }
    QComboBox* DataBusList() const { return dataBus_; }
    QComboBox* DataCompareList() const { return dataCompare_; }
    QLineEdit* DataMaxEdit() const { return dataMax_; }
    QLineEdit* DataMinEdit() const { return dataMin_; }
    QComboBox* RelativePositionList() const { return relativePosition_; }

  private:
    void ApplyChecks();

    const SignalTable& table_;
    QCheckBox* data_;
    QCheckBox* duration_;
    QCheckBox* edge_;
    QCheckBox* relative_;
    QWidget* dataBox_;
    QWidget* durationBox_;
    QWidget* edgeBox_;
    QWidget* relativeBox_;
    QComboBox* dataBus_;
    QComboBox* dataCompare_;
    QLineEdit* dataMax_;
    QLineEdit* dataMin_;
    QComboBox* durationCompare_;
    QComboBox* durationUnit_;
    QLineEdit* durationMax_;
    QLineEdit* durationMin_;
    QComboBox* edgeSignal_;
    QComboBox* edgeType_;
    QComboBox* relativePosition_;
    QComboBox* relativeBus_;
    QLineEdit* relativeValue_;
};
