// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's File commands: New, Load (also a recent project), Save, Save As, the
// exports of the table and of the window's picture, Print and Print Preview.
#include <QDate>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

#include "base/InputFile.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "ui/display/CLAView.h"
#include "ui/display/ViewPicture.h"
#include "ui/display/ViewPrinter.h"
#include "ui/display/WaveformWindow.h"

namespace {

constexpr int kBitmapDelayMs = 1000;
// The framework's settings: organisation, application, and the recent-file section.
constexpr char kSettingsOrganisation[] = "Local AppWizard-Generated Applications";
constexpr char kSettingsApplication[] = "Korvix";
constexpr char kRecentSection[] = "Recent File List";
constexpr char kRecentKey[] = "File%1";

// The framework's settings file, which Qt opens by name and reads to its end (and whose
// lock file it reads when another holds it): a FIFO or a device there would hold the
// window, so the recent list is then neither read nor kept, said once on standard error.
// The file is the one QSettings(organisation, application) reads and writes.
std::unique_ptr<QSettings> RecentSettings() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
                         kSettingsOrganisation + "/" + kSettingsApplication + ".conf";
    for (const QString& name : {path, path + ".lock"}) {
        if (!shell::NamesNonRegularFile(name.toStdString())) continue;
        static bool said = false;  // the user-interface thread's own
        if (!said)
            std::fprintf(
                stderr,
                "korvix: the settings file \"%s\" is not a regular file; the recent projects are not kept\n",
                name.toLocal8Bit().constData());
        said = true;
        return nullptr;
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

const char* ExtensionOf(PictureKind kind) {
    switch (kind) {
        case PictureKind::kBmp:
            return "BMP";
        case PictureKind::kPng:
            return "PNG";
        default:
            return "PDF";
    }
}

}  // namespace

void CLAView::LoadRecent() {
    const auto settings = RecentSettings();
    if (!settings) return;
    settings->beginGroup(kRecentSection);
    std::vector<std::string> paths;
    for (int i = 1; i <= kRecentProjectCount; ++i)
        paths.push_back(settings->value(QString(kRecentKey).arg(i)).toString().toStdString());
    recent_.SetPaths(paths);
}

void CLAView::StoreRecent() {
    if (const auto settings = RecentSettings()) {
        settings->beginGroup(kRecentSection);
        const auto& paths = recent_.Paths();
        for (int i = 1; i <= kRecentProjectCount; ++i) {
            const QString key = QString(kRecentKey).arg(i);
            if (i <= static_cast<int>(paths.size()))
                settings->setValue(key, QString::fromStdString(paths[static_cast<std::size_t>(i - 1)]));
            else
                settings->remove(key);
        }
    }
    if (recentChanged) recentChanged();
}

void CLAView::RememberProject() {
    LoadRecent();  // another instance may have added to the list meanwhile
    recent_.Add(doc_.savedPath);
    StoreRecent();
}

void CLAView::NewProject() {
    if (!doc_.NewProject()) return;
    RebuildFromDocument();
    BuildMarkMenu();
}

void CLAView::LoadProject() {
    if (!doc_.LoadProject()) return;
    RebuildFromDocument();
    BuildMarkMenu();
    RememberProject();
}

void CLAView::LoadRecentProject(const std::string& path) {
    bool tried = false;
    if (doc_.LoadProjectFile(path, &tried)) {
        RebuildFromDocument();
        BuildMarkMenu();
        RememberProject();
        return;
    }
    // The file was tried and refused (its message has been shown): it leaves the list. A
    // question answered with Cancel tried nothing.
    if (tried) {
        LoadRecent();
        recent_.Remove(path);
        StoreRecent();
    }
}

void CLAView::SaveProject() {
    if (dialogs.measurementBarShown) doc_.measurementBarShown = dialogs.measurementBarShown;
    if (!doc_.SaveProject()) return;
    RememberProject();
    Q_EMIT FileWritten(QString::fromStdString(doc_.savedPath), true);
}

void CLAView::SaveProjectAs() {
    if (dialogs.measurementBarShown) doc_.measurementBarShown = dialogs.measurementBarShown;
    if (!doc_.SaveProjectAs()) return;
    RememberProject();
    Q_EMIT FileWritten(QString::fromStdString(doc_.savedPath), true);
}

void CLAView::ExportTable(int kind) {
    if ((kind == kExportKindCsv || kind == kExportKindTxt) && doc_.ExportCommand(kind))
        Q_EMIT FileWritten(QString::fromStdString(doc_.exportedPath), false);
}

void CLAView::ExportPicture(PictureKind kind) {
    if (kind != PictureKind::kBmp) {
        ExportPictureNow(kind);
        return;
    }
    // Timer 3: the picture is taken once the menu has left the screen.
    bitmapTimer_.setSingleShot(true);
    bitmapTimer_.setInterval(kBitmapDelayMs);
    bitmapTimer_.disconnect();
    connect(&bitmapTimer_, &QTimer::timeout, this, [this] { ExportPictureNow(PictureKind::kBmp); });
    bitmapTimer_.start();
}

bool CLAView::ExportPictureNow(PictureKind kind) {
    const QScreen* shownOn = screen();
    const int depth = shownOn ? shownOn->depth() : 32;
    if (kind == PictureKind::kBmp) {
        const BitmapImage picture = ToBitmapImage(window_->Render());
        if (!doc_.ExportCommand(kExportKindBmp, &picture, depth)) return false;
        Q_EMIT FileWritten(QString::fromStdString(doc_.exportedPath), false);
        return true;
    }
    if (!doc_.prompts) return false;
    const QImage picture = window_->Render();
    const std::string extension = ExtensionOf(kind);
    const auto path =
        doc_.prompts->ChooseSaveFile(doc_.Text(kTextSaveFileTitle), extension, ExportFileFilter(extension));
    if (!path) return false;
    std::string error;
    const bool written = kind == PictureKind::kPng ? WritePngPicture(picture, *path, error)
                                                   : WritePdfPicture(*window_, *path, error);
    if (!written) doc_.ShowMessage(doc_.Text(kTextCouldNotSave) + " " + error);
    if (written) Q_EMIT FileWritten(QString::fromStdString(*path), false);
    return written;
}

void CLAView::Print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintPage(printer);
}

void CLAView::PrintPreview() {
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintPage(*p); });
    preview.exec();
}

void CLAView::PrintPage(QPrinter& printer) {
    const QImage picture = window_->Render();
    QPainter painter;
    if (!painter.begin(&printer)) {
        doc_.ShowMessage(doc_.Text(kTextCouldNotSave) + " " + printer.outputFileName().toStdString());
        return;
    }
    PaintPrintedPage(painter, QRect(0, 0, printer.width(), printer.height()), picture, QDate::currentDate());
    painter.end();
}
