// SPDX-License-Identifier: GPL-3.0-or-later
// A long export's progress in a QProgressDialog with Cancel.
#pragma once

#include <QProgressDialog>
#include <cstdint>

#include "document/ExportProgress.h"

class QWidget;

class QtExportProgress : public ExportProgress {
  public:
    // `label` with "%1" for the size, as the language table's text 30021 has it.
    QtExportProgress(QWidget* parent, std::uint64_t totalBytes, const QString& label = "Exporting %1",
                     const QString& cancel = "Cancel");

    QProgressDialog& Dialog() { return dialog_; }

  protected:
    // Moves the bar and lets the dialog's Cancel button be pressed; false once it was.
    bool Update(std::uint64_t written, std::uint64_t total) override;

  private:
    QProgressDialog dialog_;
};
