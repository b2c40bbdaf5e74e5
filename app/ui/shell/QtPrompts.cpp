// SPDX-License-Identifier: GPL-3.0-or-later
// The program's messages and questions as Qt dialogs, or on standard error when the
// program runs unattended (the screenshot mode), so that no box waits for a click.
#include "ui/shell/QtPrompts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>

#include "language/LanguageTable.h"
#include "shell/ExtraTexts.h"
#include "ui/acquisition/CInstrumentListDlg.h"
#include "ui/language/DialogText.h"
#include "ui/shell/QtExportProgress.h"

namespace {

constexpr char kBoxTitle[] = "Korvix";

QString WithExtension(QString path, const std::string& ext) {
    if (!path.isEmpty() && !ext.empty() && QFileInfo(path).suffix().isEmpty())
        path += "." + QString::fromStdString(ext);
    return path;
}

}  // namespace

QString QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // A description that already ends with its patterns is shown once, as written.
        if (parts[i].endsWith("(" + patterns + ")", Qt::CaseInsensitive))
            out << parts[i];
        else
            out << parts[i] + " (" + patterns + ")";
    }
    return out.join(";;");
}

namespace {

const shell::LanguageTable& BuiltIn() {
    static const shell::LanguageTable builtIn;
    return builtIn;
}

// A caption of the language chosen, or the English one where the language has none: a
// language file made before the program's additions has no Yes and No, and a blank button
// leaves the user guessing which answer it gives.
QString Caption(const shell::LanguageTable& language, int id) {
    return QString::fromStdString(language.TextOrEnglish(id));
}

// A box modal to the main window and centred on it, also before the window manager has
// placed the window; its buttons speak the language chosen, not the toolkit's.
int RunBox(QWidget* parent, const shell::LanguageTable& language, QMessageBox::Icon icon, const QString& text,
           QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, kBoxTitle, text, buttons, parent);
    const std::pair<QMessageBox::StandardButton, int> captions[] = {{QMessageBox::Ok, ui::kTextOk},
                                                                    {QMessageBox::Cancel, ui::kTextCancel},
                                                                    {QMessageBox::Yes, shell::kTextYes},
                                                                    {QMessageBox::No, shell::kTextNo}};
    for (const auto& [button, id] : captions)
        if (QAbstractButton* b = box.button(button)) b->setText(Caption(language, id));
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (parent) {
        box.adjustSize();
        const QRect frame = parent->window()->frameGeometry();
        box.move(frame.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    return box.exec();
}

}  // namespace

const shell::LanguageTable& QtPrompts::Language() const {
    return language_ ? *language_ : BuiltIn();
}

void QtPrompts::ShowMessage(const std::string& text) {
    if (unattended_) {
        std::fprintf(stderr, "korvix: %s\n", text.c_str());
        return;
    }
    RunBox(parent_, Language(), QMessageBox::Information, QString::fromStdString(text), QMessageBox::Ok);
}

int QtPrompts::ChooseInstrument(const std::vector<std::uint32_t>& locations) {
    if (locations.empty()) return -1;
    if (unattended_) {
        std::fprintf(stderr, "korvix: %zu instruments found, using the first\n", locations.size());
        return 0;
    }
    return RunInstrumentListDialog(parent_, Language(), locations);
}

DocumentPrompts::Answer QtPrompts::AskYesNoCancel(const std::string& text) {
    if (unattended_) {
        std::fprintf(stderr, "korvix: %s (answered No)\n", text.c_str());
        return Answer::kNo;
    }
    switch (RunBox(parent_, Language(), QMessageBox::Question, QString::fromStdString(text),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return Answer::kYes;
        case QMessageBox::No:
            return Answer::kNo;
        default:
            return Answer::kCancel;
    }
}

std::optional<std::string> QtPrompts::ChooseOpenFile(const std::string& title, const std::string&,
                                                     const std::string& filter) {
    if (unattended_) return std::nullopt;
    const QString path =
        QFileDialog::getOpenFileName(parent_, QString::fromStdString(title), {}, QtFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtPrompts::ChooseSaveFile(const std::string& title,
                                                     const std::string& defaultExtension,
                                                     const std::string& filter) {
    if (unattended_) return std::nullopt;
    const QString path =
        QFileDialog::getSaveFileName(parent_, QString::fromStdString(title), {}, QtFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return WithExtension(path, defaultExtension).toStdString();
}

bool QtPrompts::ConfirmLargeExport(const std::string& text) {
    if (unattended_) return true;
    return RunBox(parent_, Language(), QMessageBox::Question, QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::unique_ptr<ExportProgress> QtPrompts::ShowExportProgress(std::uint64_t totalBytes) {
    if (unattended_) return nullptr;
    return std::make_unique<QtExportProgress>(parent_, totalBytes, Caption(Language(), kTextExporting),
                                              Caption(Language(), ui::kTextCancel));
}
