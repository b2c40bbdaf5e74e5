// SPDX-License-Identifier: GPL-3.0-or-later
// The Mark dialog: name, colour and position of a new or an edited mark.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class CColorButton;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace shell {
class LanguageTable;
}

// What the dialog shows and returns; the position fields are computed from these.
struct MarkDialogValues {
    std::string name;
    uint32_t colour = 0;
    int32_t position = 0;
    int mode = 0;  // MarkPositionMode checked at opening
    int64_t centre = 0;
    int64_t trigger = 0;
    double samplePeriod = 0;
};

class CMarkDlg : public QDialog {
    Q_OBJECT

  public:
    CMarkDlg(const shell::LanguageTable& language, const MarkDialogValues& values, QWidget* parent = nullptr);

    // After Ok: the name as typed, the colour and the position of the checked mode.
    MarkDialogValues result;

    QLineEdit* NameEdit() const { return name_; }
    CColorButton* ColorButton() const { return colour_; }
    QRadioButton* Mode(int mode) const { return modes_[mode]; }
    QLineEdit* TimeEdit() const { return time_; }
    QLineEdit* SampleEdit() const { return sample_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void Confirm();

    QLineEdit* name_;
    CColorButton* colour_;
    QRadioButton* modes_[3];
    QLineEdit* time_;
    QLineEdit* sample_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
