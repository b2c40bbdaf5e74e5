// SPDX-License-Identifier: GPL-3.0-or-later
// The Measurement dialog.
#include "ui/decode/CMeasurementDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <algorithm>

#include "base/SignalTable.h"
#include "decode/MarkManager.h"
#include "ui/decode/DialogButtons.h"
#include "ui/language/DialogText.h"

namespace {
// Lets the user pick two end points, a kind of measurement and a signal from four lists. The
// constructor fills the lists from the mark manager and the signal table and then selects the
// passed values, in that order because a selection needs its entry to exist. Only Confirm changes
// result, so after a cancel it still holds what was passed in.
constexpr int kFromId = 1251;
constexpr int kToId = 1253;
constexpr int kMeasureId = 1255;

// Brings a position outside the list to the nearest entry: 5 in a list of 3 selects 2. The inner
// max keeps the upper bound from falling below 0 on an empty list, which clamp does not allow.
void Select(QComboBox* list, int position) {
    list->setCurrentIndex(std::clamp(position, 0, std::max(0, list->count() - 1)));
}
}  // namespace

CMeasurementDlg::CMeasurementDlg(const shell::LanguageTable& language, const QString& title,
                                 const MarkManager& marks, const SignalTable& table,
                                 const MeasurementDialogValues& values, QWidget* parent)
    : QDialog(parent),
      result(values),
      from_(new QComboBox(this)),
      to_(new QComboBox(this)),
      kind_(new QComboBox(this)),
      signal_(new QComboBox(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    ui::ApplyDialogTexts(language, *this, 0, ok_, cancel_);
    // Set after ApplyDialogTexts so that the caller's title is the one that stays.
    setWindowTitle(title);
    for (QComboBox* list : {from_, to_}) {
        list->addItem("T");
        for (const Mark& m : marks.marks) list->addItem(QString::fromStdString(m.name));
    }
    for (const std::string& k : marks.kindNames) kind_->addItem(QString::fromStdString(k));
    // p is a display position, not a signal index, so the selection and Confirm have to convert
    // between the two.
    for (int p = 0; p < kSignalCount; ++p)
        signal_->addItem(QString::fromStdString(table.GetSignalName(DisplayToSignal(p))));
    Select(from_, values.from);
    Select(to_, values.to);
    Select(kind_, values.kind);
    Select(signal_, SignalToDisplay(std::clamp(values.signal, 0, kSignalCount - 1)));

    auto* form = new QFormLayout;
    form->addRow(ui::ControlText(language, kFromId, "From"), from_);
    form->addRow(ui::ControlText(language, kToId, "To"), to_);
    form->addRow(ui::ControlText(language, kMeasureId, "Measure"), kind_);
    form->addRow(QString(), signal_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::OkCancelRow(this, ok_, cancel_));
    connect(kind_, &QComboBox::currentIndexChanged, this, &CMeasurementDlg::ShowSignalForKind);
    connect(ok_, &QPushButton::clicked, this, &CMeasurementDlg::Confirm);
    // The kind was selected before the connection above was made, so the first visibility has to
    // be set by hand.
    ShowSignalForKind();
}

void CMeasurementDlg::ShowSignalForKind() {
    const int kind = kind_->currentIndex();
    // Hiding the list keeps its selection, so Confirm returns a signal for the other kinds too.
    signal_->setVisible(kind == kMeasureTransitions || kind == kMeasureCycles);
}

void CMeasurementDlg::Confirm() {
    result.from = from_->currentIndex();
    result.to = to_->currentIndex();
    result.kind = kind_->currentIndex();
    result.signal = DisplayToSignal(std::max(0, signal_->currentIndex()));
    accept();
}
