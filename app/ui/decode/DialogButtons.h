// SPDX-License-Identifier: GPL-3.0-or-later
// The Ok/Cancel row the decode dialogs share.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

// A row with Ok and Cancel at the right, Cancel rejecting the dialog.
inline QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

}  // namespace ui
