// SPDX-License-Identifier: GPL-3.0-or-later
// The Signals Name Setup dialog.
#include "ui/document/CSignalNamesDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <mutex>

#include "document/CLADoc.h"
#include "ui/language/DialogText.h"

namespace {
// Lets the user rename signals in a list with one edit field above it. The constructor copies the
// names into names_, indexed by display position, and DisplayToSignal converts a position to a
// signal number wherever the document is read or written. Selecting another row stores the field
// into the row being left and then loads the new one. Only Confirm writes to the document, so
// Cancel just drops the copy.
constexpr int kTitleId = 321;
constexpr int kSignalIdColumn = 10251;
constexpr int kSignalNameColumn = 10252;
}  // namespace

CSignalNamesDlg::CSignalNamesDlg(CLADoc& doc, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      list_(new QTreeWidget(this)),
      label_(new QLabel(this)),
      edit_(new QLineEdit(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    const shell::LanguageTable& language = doc.Language();
    ui::ApplyDialogTexts(language, *this, kTitleId, ok_, cancel_);
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHeaderLabels(
        {ui::TableText(language, kSignalIdColumn), ui::TableText(language, kSignalNameColumn)});

    for (int p = 0; p < kSignalCount; ++p) {
        const int signal = DisplayToSignal(p);
        names_[p] = doc_.signalTable.GetSignalName(signal);
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::fromStdString(DefaultSignalName(signal)));
        item->setText(1, QString::fromStdString(names_[p]));
    }
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(label_);
    editRow->addWidget(edit_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(editRow);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    // Needs the filled names_ and list. It also loads the field before the selection handler is
    // connected, so the first StoreEdit writes back row 0's own name and not an empty one.
    ShowRow(0);

    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Has to come before ShowRow, which changes current_: the field still holds the name of
        // the row being left.
        StoreEdit();
        const QList<QTreeWidgetItem*> selected = list_->selectedItems();
        // A cleared selection falls back to row 0, so current_ stays a valid index.
        ShowRow(selected.isEmpty() ? 0 : list_->indexOfTopLevelItem(selected.front()));
    });
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CSignalNamesDlg::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 480);
}

void CSignalNamesDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const int width = list_->viewport()->width();
    // The viewport has its laid-out width only now. A width of 300 gives columns of 100 and 180,
    // leaving 20 pixels free.
    list_->setColumnWidth(0, width / 3);
    list_->setColumnWidth(1, width * 2 / 3 - 20);
}

void CSignalNamesDlg::StoreEdit() {
    names_[current_] = edit_->text().toStdString();
    list_->topLevelItem(current_)->setText(1, edit_->text());
}

void CSignalNamesDlg::ShowRow(int row) {
    current_ = row;
    label_->setText(QString::fromStdString(DefaultSignalName(DisplayToSignal(row))));
    edit_->setText(QString::fromStdString(names_[row]));
}

void CSignalNamesDlg::Confirm() {
    // The row being edited is otherwise stored only when the selection moves, so its last change
    // would be lost.
    StoreEdit();
    {
        // All names change under one hold of the lock, which is released before the dialog closes.
        std::lock_guard lock(doc_.editMutex);
        for (int p = 0; p < kSignalCount; ++p) doc_.signalTable.SetSignalName(DisplayToSignal(p), names_[p]);
    }
    accept();
}

bool RunSignalNamesDialog(QWidget* parent, CLADoc& doc) {
    CSignalNamesDlg dialog(doc, parent);
    return dialog.exec() == QDialog::Accepted;
}
