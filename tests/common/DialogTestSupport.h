// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog tests share: the test application, the dialogs' messages recorded instead
// of shown, and mouse clicks sent straight to a widget.
#pragma once

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QString>
#include <QStringList>

#include "common/QtTestApp.h"
#include "ui/language/DialogText.h"

// Records every dialog message for one test.
struct DialogMessages {
    DialogMessages() {
        TestApp();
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
