// SPDX-License-Identifier: GPL-3.0-or-later
// What the decoders' setup dialogs share.
#include "ui/decode/CDecoderSetupDlg.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <mutex>

#include "document/CLADoc.h"
#include "ui/decode/DialogButtons.h"
#include "ui/language/DialogText.h"

// Gives the decoder dialogs their buttons and their way of confirming. A derived constructor calls
// MakeButtons before AddButtonRow, which uses the button pointers set there; a click on Ok then
// runs the derived Commit under the document's edit lock and closes the dialog.
CDecoderSetupDlg::CDecoderSetupDlg(CLADoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {}

void CDecoderSetupDlg::MakeButtons(int titleId) {
    ok_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    ui::ApplyDialogTexts(doc_.Language(), *this, titleId, ok_, cancel_);
}

void CDecoderSetupDlg::AddButtonRow(QVBoxLayout* layout) {
    layout->addLayout(ui::OkCancelRow(this, ok_, cancel_));
    connect(ok_, &QPushButton::clicked, this, &CDecoderSetupDlg::Confirm);
}

void CDecoderSetupDlg::Confirm() {
    // The guard lasts to the end of the function, so accept() also runs with the lock held.
    std::lock_guard lock(doc_.editMutex);
    Commit();
    accept();
}
