// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog texts from the language table: titles, control labels by control id, Ok/Cancel.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QObject;
class QWidget;
class QAbstractButton;

namespace shell {
class LanguageTable;
}

namespace ui {

// The text of a control id, or the control's own text when the table has none.
QString ControlText(const shell::LanguageTable& table, int controlId, const char* ownText);
// GetText of a message or caption id (empty when the table has none).
QString TableText(const shell::LanguageTable& table, int id);
// Sets a dialog's title from its dialog id, and its Ok and Cancel captions (10045, 10046).
void ApplyDialogTexts(const shell::LanguageTable& table, QDialog& dialog, int dialogId, QAbstractButton* ok,
                      QAbstractButton* cancel);

// A dialog's message box (the dialog stays open). Tests put their own sink in; an empty
// sink restores the message box.
void ShowDialogMessage(QWidget* parent, const QString& text);
void SetDialogMessageSink(std::function<void(const QString&)> sink);

// From now on until `owner` goes, every dialog is at least as wide as its title needs in a
// title bar (the title in bold and room for the icon and the window buttons), so that the
// window manager does not cut it ("New M… ment").
void FitDialogTitles(QObject* owner);
int TitleBarWidth(const QWidget& window);

constexpr int kTextOk = 10045;
constexpr int kTextCancel = 10046;

}  // namespace ui
