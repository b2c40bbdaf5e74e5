// SPDX-License-Identifier: GPL-3.0-or-later
// The borderless rename field of the Bus Setup dialog.
#include "ui/document/CRenameEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

// Wraps a line edit in a small box that starts hidden and is placed by Open. The frame filters the
// line edit's keys and turns Enter and Escape into signals; after Enter it stays visible, and
// hiding it and reading Text is left to the owner.
CRenameEdit::CRenameEdit(QWidget* parent) : QFrame(parent), edit_(new QLineEdit(this)) {
    setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(edit_);
    edit_->installEventFilter(this);
    resize(140, edit_->sizeHint().height() + 2);
    hide();
}

void CRenameEdit::Open(const QPoint& at, const QString& text) {
    edit_->setText(text);
    edit_->selectAll();
    move(at);
    show();
    // Siblings in the same parent could otherwise cover the field.
    raise();
    edit_->setFocus();
}

QString CRenameEdit::Text() const {
    return edit_->text();
}

bool CRenameEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT Finished();
            return true;
        }
        // Consumed here, because an Escape passed up to a parent QDialog would close the whole
        // dialog.
        if (key == Qt::Key_Escape) {
            hide();
            Q_EMIT Discarded();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
