// What the dialog tests share: one QApplication, the dialogs' messages recorded instead of
// shown, and mouse clicks sent straight to a widget.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <QStringList>

#include "language/ui/DialogText.h"

inline QApplication& DialogApp() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may already be gone at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A fixture base that makes the application before any member widget.
struct WithDialogApp {
    WithDialogApp() { DialogApp(); }
};

// Records every dialog message for one test.
struct DialogMessages {
    DialogMessages() {
        DialogApp();
        ui::SetDialogMessageSink([this](const QString& text) { texts << text; });
    }
    ~DialogMessages() { ui::SetDialogMessageSink(nullptr); }
    QStringList texts;
};

inline void SendMouse(QWidget& w, QEvent::Type type, QPoint p) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}
inline void ClickAt(QWidget& w, QPoint p) {
    SendMouse(w, QEvent::MouseButtonPress, p);
    SendMouse(w, QEvent::MouseButtonRelease, p);
}
inline void DoubleClickAt(QWidget& w, QPoint p) {
    ClickAt(w, p);
    SendMouse(w, QEvent::MouseButtonDblClick, p);
    SendMouse(w, QEvent::MouseButtonRelease, p);
}
