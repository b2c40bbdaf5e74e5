// SPDX-License-Identifier: GPL-3.0-or-later
// What the decoders' setup dialogs share: the document whose settings they edit, the title
// and the Ok and Cancel buttons, and Ok writing the settings under the document's edit lock.
#pragma once

#include <QDialog>

class CLADoc;
class QPushButton;
class QVBoxLayout;

class CDecoderSetupDlg : public QDialog {
    Q_OBJECT

  public:
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    CDecoderSetupDlg(CLADoc& doc, QWidget* parent);

    // Makes Ok and Cancel and sets their texts and the title. Called first in the dialog's
    // constructor body: the controls of its initialiser list come before the buttons in the
    // tab order.
    void MakeButtons(int titleId);
    // The Ok/Cancel row at the bottom of the layout; Ok then writes the settings.
    void AddButtonRow(QVBoxLayout* layout);
    // Writes the controls into the decoder's settings; the edit lock is held.
    virtual void Commit() = 0;

    CLADoc& doc_;

  private:
    void Confirm();

    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
