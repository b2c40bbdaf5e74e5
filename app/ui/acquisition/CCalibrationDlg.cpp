// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration dialog.
#include "ui/acquisition/CCalibrationDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <limits>

#include "acquisition/CalibrationDialogModel.h"
#include "acquisition/HardwareSession.h"
#include "base/NumberText.h"
#include "ui/language/DialogText.h"

namespace {
// Edits four calibration values while the hardware session is set to one of two nominal levels.
// The constructor fills the edits from the session and applies the low level, and a click on
// either radio button applies its level at once. Ok parses the four edits in entry order and
// commits them together only when all of them pass; Cancel closes the dialog without committing.
constexpr int kTitleId = 316;
// Grid position of each calibration entry: (row 0 = 1V, 1 = 2V; column 0 = A, 1 = B).
constexpr int kEntryRow[4] = {0, 1, 0, 1};
constexpr int kEntryColumn[4] = {0, 0, 1, 1};
}  // namespace

CCalibrationDlg::CCalibrationDlg(const shell::LanguageTable& language, HardwareSession& session,
                                 QWidget* parent)
    : QDialog(parent),
      session_(session),
      oneVolt_(new QRadioButton("1V", this)),
      twoVolts_(new QRadioButton("2V", this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    ui::ApplyDialogTexts(language, *this, kTitleId, ok_, cancel_);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("A", this), 0, 1, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel("B", this), 0, 3, 1, 2, Qt::AlignCenter);
    grid->addWidget(oneVolt_, 1, 0);
    grid->addWidget(twoVolts_, 2, 0);
    const HardwareSession::CalibrationValues shown = session.Calibration();
    for (int k = 0; k < 4; ++k) {
        // QString::number writes the C locale's form; typing takes "1.7" and "1,7" alike.
        edits_[k] = new QLineEdit(QString::number(shown.calibration[k], 'g', 6), this);
        const int row = 1 + kEntryRow[k];
        // Each threshold takes two grid columns, the edit and its "V", after column 0 with the
        // radio buttons. Entry 3 has row 1 and column 1 here, so its edit lands in grid row 2,
        // column 3, and its unit in column 4, under the "B" heading.
        const int column = 1 + 2 * kEntryColumn[k];
        grid->addWidget(edits_[k], row, column);
        grid->addWidget(new QLabel("V", this), row, column + 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    oneVolt_->setChecked(true);
    // Setting the check mark in code does not emit clicked, so the starting level has to be
    // applied by a call of its own to agree with the button shown.
    ApplyCalibrationLevel(session_, kCalibrationLowVolts);
    connect(oneVolt_, &QRadioButton::clicked, this,
            [this] { ApplyCalibrationLevel(session_, kCalibrationLowVolts); });
    connect(twoVolts_, &QRadioButton::clicked, this,
            [this] { ApplyCalibrationLevel(session_, kCalibrationHighVolts); });
    ok_->setDefault(true);
    // Ok goes to Confirm and not straight to accept, so that a bad entry can keep the dialog open.
    connect(ok_, &QPushButton::clicked, this, &CCalibrationDlg::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CCalibrationDlg::Confirm() {
    std::array<float, 4> values{};
    for (int k = 0; k < 4; ++k) {
        const std::optional<double> value = shell::ParseDecimalText(edits_[k]->text().toStdString());
        // The range is tested before the cast because converting a double beyond float's range is
        // undefined: 1e39 is refused here. A NaN fails the comparison as well.
        const bool ok = value && std::fabs(*value) <= std::numeric_limits<float>::max();
        if (ok) values[k] = static_cast<float>(*value);
        if (!ok) {
            // Every field must hold a number before anything is stored.
            ui::ShowDialogMessage(this, "Please enter a number.");
            // The loop stops at the first bad entry, so the focus goes to the lowest-numbered one;
            // values already parsed are dropped with the local array.
            edits_[k]->setFocus();
            return;
        }
    }
    // The array index is the entry number, the same order in which the constructor read the
    // values: A 1V, A 2V, B 1V, B 2V.
    CommitCalibration(session_, values);
    accept();
}

bool RunCalibrationDialog(QWidget* parent, const shell::LanguageTable& language, HardwareSession& session) {
    CCalibrationDlg dialog(language, session, parent);
    return dialog.exec() == QDialog::Accepted;
}
