// The one QApplication of a widget test program, made on first use.
#pragma once

#include <QApplication>

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may already be gone at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A fixture base that makes the application before any member widget.
struct WithTestApp {
    WithTestApp() { TestApp(); }
};
