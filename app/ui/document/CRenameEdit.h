// SPDX-License-Identifier: GPL-3.0-or-later
// The borderless rename field of the Bus Setup dialog, shown below the pointer.
#pragma once

#include <QFrame>

class QLineEdit;

class CRenameEdit : public QFrame {
    Q_OBJECT

  public:
    explicit CRenameEdit(QWidget* parent);

    // Shows the field at `at` (parent coordinates) with the text selected.
    void Open(const QPoint& at, const QString& text);
    QString Text() const;
    QLineEdit* Edit() const { return edit_; }

  Q_SIGNALS:
    void Finished();   // Enter
    void Discarded();  // Escape

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* edit_;
};
