// SPDX-License-Identifier: GPL-3.0-or-later
// A long export's progress in a QProgressDialog with Cancel.
#include "ui/shell/QtExportProgress.h"

#include <QCoreApplication>
#include <QString>

#include "base/ExportFile.h"

namespace {

constexpr int kSteps = 1000;       // the bar counts in tenths of a percent
constexpr int kShowAfterMs = 500;  // short exports finish before the dialog appears

}  // namespace

QtExportProgress::QtExportProgress(QWidget* parent, std::uint64_t totalBytes, const QString& label,
                                   const QString& cancel)
    : dialog_(QString(label).replace("%1", QString::fromStdString(ByteCountText(totalBytes))), cancel, 0,
              kSteps, parent) {
    dialog_.setWindowTitle("Korvix");
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(kShowAfterMs);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setValue(0);
}

bool QtExportProgress::Update(std::uint64_t written, std::uint64_t total) {
    const int step =
        total ? static_cast<int>(static_cast<double>(written) / static_cast<double>(total) * kSteps) : 0;
    if (step != dialog_.value()) dialog_.setValue(step);  // a modal dialog handles its events here
    QCoreApplication::processEvents();
    return !dialog_.wasCanceled();
}
