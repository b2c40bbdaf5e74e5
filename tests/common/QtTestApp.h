// SPDX-License-Identifier: GPL-3.0-or-later
// The one QApplication of a widget test program, made on first use.
#pragma once

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

// The settings (recent projects) of a test run go to a configuration folder of its own,
// removed at exit, so the user's own settings neither reach the tests nor are changed by them.
inline void UsePrivateConfigurationFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvix-test-config-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    static std::string folder;
    folder = pattern;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

inline QApplication& TestApp() {
    static const bool privateConfiguration = (UsePrivateConfigurationFolder(), true);
    // Widget tests never start the sigrok decoders' Python: the Plug-in Manager then shows
    // why there are none. The sigrok tests choose the library themselves.
    ::setenv("KORVIX_SIGROKDECODE_LIBRARY", "libsigrokdecode-not-in-widget-tests.so", 0);
    (void)privateConfiguration;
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
