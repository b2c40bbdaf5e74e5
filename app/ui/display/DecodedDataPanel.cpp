// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data panel's widgets and keys.
#include "ui/display/DecodedDataPanel.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

// Wires a search field, a table and an export action around the panel's own model. Each change of
// the search text refilters the model, and Enter or F3 goes through StepToNextHit to Jump, which
// selects a row and emits the sample range of that row. Activating a table row calls Jump
// directly, so it asks for that row instead of stepping. The view's current index is the only
// record of the position; refiltering resets the model and clears it, so the next step starts at
// row 0.
DecodedDataPanel::DecodedDataPanel(QWidget* parent) : QWidget(parent) {
    search_ = new QLineEdit(this);
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText("Search: 0x50, 75, K, ACK");
    view_ = new QTableView(this);
    view_->setModel(&model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    export_ = new QAction("Export As CSV File...", view_);
    view_->addAction(export_);
    connect(export_, &QAction::triggered, this, &DecodedDataPanel::ExportCsvRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(search_);
    layout->addWidget(view_);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { model_.SetQuery(text); });
    connect(search_, &QLineEdit::returnPressed, this, &DecodedDataPanel::StepToNextHit);
    search_->installEventFilter(this);
    view_->installEventFilter(this);
    connect(view_, &QTableView::activated, this, [this](const QModelIndex& index) { Jump(index.row()); });
}

bool DecodedDataPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        StepToNextHit();
        // Returning true consumes F3, so the field or table that had the focus never sees it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DecodedDataPanel::StepToNextHit() {
    const int rows = model_.rowCount();
    // Leaving here also keeps the remainder below from dividing by zero.
    if (rows == 0) return;
    const QModelIndex current = view_->currentIndex();
    // With 3 rows and row 2 current, (2 + 1) % 3 gives row 0 again.
    const int next = current.isValid() ? (current.row() + 1) % rows : 0;
    Jump(next);
}

void DecodedDataPanel::Jump(int row) {
    const DecodedTableRow* r = model_.RowAt(row);
    if (!r) return;
    const QModelIndex index = model_.index(row, 0);
    // This must be set for the next step to continue from this row.
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
    Q_EMIT JumpRequested(r->firstSample, r->endSample);
}

void DecodedDataPanel::SetTexts(const QString& searchHint, const QStringList& headers,
                                const QString& exportText) {
    search_->setPlaceholderText(searchHint);
    model_.SetHeaders(headers);
    export_->setText(exportText);
}
