// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog texts from the language table: titles, control labels by control id, Ok/Cancel.
#include "ui/language/DialogText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <algorithm>

#include "language/LanguageTable.h"

namespace ui {

namespace {
// Gives dialogs their texts and message boxes, and widens them to fit their titles. The message
// sink is one function shared by the whole program: SetDialogMessageSink replaces it and
// ShowDialogMessage looks at it on each call. Title fitting runs apart from this, as an event
// filter on the application that measures each dialog with TitleBarWidth.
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

namespace {

// The title bar's icon, its three buttons and their margins.
constexpr int kTitleBarRoom = 110;

// Sees the events of every object in the application, so it rejects other event types first. It
// returns false in all cases, and the watched object still gets its event.
class DialogTitleFit : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::WindowTitleChange && type != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        // A dialog embedded in another widget has no title bar of its own, and an empty title
        // needs no room.
        if (!dialog || !dialog->isWindow() || dialog->windowTitle().isEmpty()) return false;
        const int width = TitleBarWidth(*dialog);
        // Only ever raises the minimum, and not past the dialog's maximum: a title 200 pixels wide
        // asks for 310, but a dialog limited to 300 gets 300.
        if (dialog->minimumWidth() < width) dialog->setMinimumWidth(std::min(width, dialog->maximumWidth()));
        return false;
    }
};

}  // namespace

void FitDialogTitles(QObject* owner) {
    // Qt drops the filter when the object is destroyed, which happens with its parent, owner.
    // Without an application object nothing is installed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new DialogTitleFit(owner));
}

int TitleBarWidth(const QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
}

}  // namespace ui
