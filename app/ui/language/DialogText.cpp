// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog texts from the language table: titles, control labels by control id, Ok/Cancel.
#include "ui/language/DialogText.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>

#include "language/LanguageTable.h"

namespace ui {

namespace {
std::function<void(const QString&)>& Sink() {
    static std::function<void(const QString&)> sink;
    return sink;
}
}  // namespace

void ShowDialogMessage(QWidget* parent, const QString& text) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    QMessageBox::information(parent, "Korvix", text);
}

void SetDialogMessageSink(std::function<void(const QString&)> sink) {
    Sink() = std::move(sink);
}

QString ControlText(const shell::LanguageTable& table, int controlId, const char* ownText) {
    const std::optional<std::string> text = table.ControlText(controlId);
    return text ? QString::fromStdString(*text) : QString::fromUtf8(ownText);
}

QString TableText(const shell::LanguageTable& table, int id) {
    return QString::fromStdString(table.GetText(id));
}

void ApplyDialogTexts(const shell::LanguageTable& table, QDialog& dialog, int dialogId, QAbstractButton* ok,
                      QAbstractButton* cancel) {
    dialog.setWindowTitle(TableText(table, dialogId));
    if (ok) ok->setText(TableText(table, kTextOk));
    if (cancel) cancel->setText(TableText(table, kTextCancel));
}

}  // namespace ui
