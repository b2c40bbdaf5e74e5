// SPDX-License-Identifier: GPL-3.0-or-later
// The Signals Name Setup dialog: the 34 signals' user names, edited in a working copy.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "base/SignalTable.h"

// Declares a modal editor that keeps its own array of names beside the list and the edit field.
// StoreEdit and ShowRow move text between the field and that array, and Confirm passes the array
// to the document.
class CLADoc;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CSignalNamesDlg : public QDialog {
    Q_OBJECT

  public:
    CSignalNamesDlg(CLADoc& doc, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QLabel* Label() const { return label_; }
    QLineEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    int CurrentRow() const { return current_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void StoreEdit();
    void ShowRow(int row);
    void Confirm();

    CLADoc& doc_;
    std::array<std::string, kSignalCount> names_;  // by display position
    // The row whose name is in the edit field, from 0 to kSignalCount - 1; StoreEdit writes to it.
    int current_ = 0;
    QTreeWidget* list_;
    QLabel* label_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

bool RunSignalNamesDialog(QWidget* parent, CLADoc& doc);
