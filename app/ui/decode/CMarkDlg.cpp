// SPDX-License-Identifier: GPL-3.0-or-later
// The Mark dialog.
#include "ui/decode/CMarkDlg.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "decode/MarkDialogRules.h"
#include "ui/decode/DialogButtons.h"
#include "ui/display/CColorButton.h"
#include "ui/language/DialogText.h"

namespace {
// Shows a mark's name, colour and position for editing and hands the input back in result. The
// constructor copies the given values into result and fills the widgets from them. Confirm checks
// the name and the number field of the checked mode, and writes result and accepts only when both
// pass, so a cancelled dialog leaves result as it was passed in. The centre, trigger and sample
// period are not editable; they only feed the position computation.
constexpr int kTitleId = 302;
constexpr int kNameId = 1201;
constexpr int kColorId = 1203;
constexpr int kPositionId = 1204;
constexpr int kModeIds[3] = {1205, 1206, 1207};
const char* const kModeTexts[3] = {"Center of the window", "Time", "Sample"};

constexpr char kNotANumber[] = "Please enter a number.";

// Takes an optional minus and up to 18 digits. Any 18-digit number fits in 64 bits, so for typed
// text toLongLong in Confirm fails only on an empty field or a lone minus.
QValidator* SignedNumber(QObject* parent) {
    return new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,18}"), parent);
}
}  // namespace

CMarkDlg::CMarkDlg(const shell::LanguageTable& language, const MarkDialogValues& values, QWidget* parent)
    : QDialog(parent),
      result(values),
      name_(new QLineEdit(this)),
      colour_(new CColorButton(this)),
      time_(new QLineEdit(this)),
      sample_(new QLineEdit(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    ui::ApplyDialogTexts(language, *this, kTitleId, ok_, cancel_);
    name_->setText(QString::fromStdString(values.name));
    colour_->SetColor(values.colour);
    time_->setValidator(SignedNumber(time_));
    sample_->setValidator(SignedNumber(sample_));
    time_->setText(QString::number(MarkTimeNs(values.position, values.samplePeriod)));
    // Samples are counted from the trigger: position 150 with the trigger at 100 shows 50, and a
    // mark before the trigger shows a negative number.
    sample_->setText(QString::number(values.position - values.trigger));

    auto* group = new QGroupBox(ui::ControlText(language, kPositionId, "Position"), this);
    auto* grid = new QGridLayout(group);
    for (int m = 0; m < 3; ++m) {
        // The shared parent makes the three buttons exclude each other.
        modes_[m] = new QRadioButton(ui::ControlText(language, kModeIds[m], kModeTexts[m]), group);
        grid->addWidget(modes_[m], m, 0);
    }
    grid->addWidget(time_, 1, 1);
    grid->addWidget(new QLabel("ns", group), 1, 2);
    grid->addWidget(sample_, 2, 1);
    // 3 means no button checked: a larger mode also opens with none, a negative one with the first
    // button.
    const int mode = std::clamp(values.mode, 0, 3);
    if (mode < 3) modes_[mode]->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(ui::ControlText(language, kNameId, "Name"), name_);
    form->addRow(ui::ControlText(language, kColorId, "Color"), colour_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addLayout(ui::OkCancelRow(this, ok_, cancel_));
    connect(ok_, &QPushButton::clicked, this, &CMarkDlg::Confirm);
}

void CMarkDlg::Confirm() {
    const std::string name = name_->text().toStdString();
    if (IsMarkNameMissing(name)) {
        ui::ShowDialogMessage(this, kMarkNameMissing);
        return;
    }
    // Keeps this value when no button is checked, and then neither number field has to be filled.
    int mode = kMarkModeNone;
    for (int m = 0; m < 3; ++m)
        if (modes_[m]->isChecked()) mode = m;
    // The checked mode's field must hold a number: an empty or lone "-" field is no
    // position, not 0.
    bool timeRead = false;
    bool sampleRead = false;
    const qlonglong time = time_->text().toLongLong(&timeRead);
    const qlonglong sample = sample_->text().toLongLong(&sampleRead);
    QLineEdit* unread = mode == kMarkAtTime && !timeRead       ? time_
                        : mode == kMarkAtSample && !sampleRead ? sample_
                                                               : nullptr;
    if (unread) {
        ui::ShowDialogMessage(this, kNotANumber);
        unread->setFocus();
        return;
    }
    result.name = name;
    result.colour = colour_->color;
    result.mode = mode;
    // The old result.position goes in as an argument before it is overwritten. A field that could
    // not be read arrives as 0, which is why the checked mode's field was tested above.
    result.position = MarkPositionFromDialog(mode, result.centre, result.trigger, result.samplePeriod, time,
                                             sample, result.position);
    accept();
}
