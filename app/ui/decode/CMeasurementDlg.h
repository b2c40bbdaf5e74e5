// SPDX-License-Identifier: GPL-3.0-or-later
// The Measurement dialog: From and To ("T" or a mark), the kind, and the signal counted by
// Transitions and Cycles.
#pragma once

#include <QDialog>

class MarkManager;
class QComboBox;
class QLabel;
class QPushButton;
class SignalTable;
namespace shell {
class LanguageTable;
}

struct MeasurementDialogValues {
    int from = 0;  // list positions: 0 "T", k the mark k − 1
    int to = 0;
    int kind = 0;
    int signal = 0;  // signal index
};

class CMeasurementDlg : public QDialog {
    Q_OBJECT

  public:
    CMeasurementDlg(const shell::LanguageTable& language, const QString& title, const MarkManager& marks,
                    const SignalTable& table, const MeasurementDialogValues& values,
                    QWidget* parent = nullptr);

    MeasurementDialogValues result;

    QComboBox* FromList() const { return from_; }
    QComboBox* ToList() const { return to_; }
    QComboBox* KindList() const { return kind_; }
    QComboBox* SignalList() const { return signal_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void ShowSignalForKind();
    void Confirm();

    QComboBox* from_;
    QComboBox* to_;
    QComboBox* kind_;
    QComboBox* signal_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
