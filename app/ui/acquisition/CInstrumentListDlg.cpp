// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument list: one line per attached instrument's USB location.
#include "ui/acquisition/CInstrumentListDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "acquisition/CalibrationDialogModel.h"
#include "ui/language/DialogText.h"

namespace {
// Shows one line per USB location and reports which line was picked. Lines are added in the order
// of the given vector, so the row number is also the index into the caller's list. Ok and a double
// click both end in Choose, which stores the row before it accepts the dialog.
constexpr int kTitleId = 301;
}

CInstrumentListDlg::CInstrumentListDlg(const shell::LanguageTable& language,
                                       const std::vector<std::uint32_t>& locations, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)), ok_(new QPushButton(this)) {
    ui::ApplyDialogTexts(language, *this, kTitleId, ok_, nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    list_->clear();
    for (std::uint32_t location : locations)
        list_->addItem(QString::fromStdString(InstrumentListLine(location)));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CInstrumentListDlg::Choose);
    // The signal's item argument is dropped; Choose reads the list's selection instead.
    connect(list_, &QListWidget::itemDoubleClicked, this, &CInstrumentListDlg::Choose);
    resize(300, 200);
}

void CInstrumentListDlg::Choose() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // Without a selection the result is 0, the same as for picking the first line, and this also
    // holds for an empty list.
    chosen = selected.isEmpty() ? 0 : list_->row(selected.front());
    accept();
}

int RunInstrumentListDialog(QWidget* parent, const shell::LanguageTable& language,
                            const std::vector<std::uint32_t>& locations) {
    CInstrumentListDlg dialog(language, locations, parent);
    // The dialog's result code decides, since chosen starts at 0 and could not tell a dismissal
    // from the first line.
    return dialog.exec() == QDialog::Accepted ? dialog.chosen : -1;
}
