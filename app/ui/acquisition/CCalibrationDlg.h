// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration dialog: both thresholds driven raw to a nominal 1 V or 2 V, and the raw
// settings that really give 1 V and 2 V entered per level and stored in the instrument.
#pragma once

#include <QDialog>
#include <array>

class HardwareSession;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace shell {
class LanguageTable;
}

class CCalibrationDlg : public QDialog {
    Q_OBJECT

  public:
    // Shows calibration 0–3 and applies the 1 V setting at once.
    CCalibrationDlg(const shell::LanguageTable& language, HardwareSession& session,
                    QWidget* parent = nullptr);

    // The edits by calibration entry: 0 A 1V, 1 A 2V, 2 B 1V, 3 B 2V.
    QLineEdit* Edit(int entry) const { return edits_[entry]; }
    QRadioButton* OneVolt() const { return oneVolt_; }
    QRadioButton* TwoVolts() const { return twoVolts_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void Confirm();

    HardwareSession& session_;
    std::array<QLineEdit*, 4> edits_{};
    QRadioButton* oneVolt_;
    QRadioButton* twoVolts_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Modal; true when confirmed. The caller keeps the acquisition idle meanwhile.
bool RunCalibrationDialog(QWidget* parent, const shell::LanguageTable& language, HardwareSession& session);
