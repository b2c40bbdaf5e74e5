// SPDX-License-Identifier: GPL-3.0-or-later
// Help > About names the program's licence and each library's.
#include <gtest/gtest.h>

#include <QLabel>

#include "KorvixVersion.h"
#include "common/QtTestApp.h"
#include "language/LanguageTable.h"
#include "ui/shell/AboutDialog.h"

namespace {

struct About : ::testing::Test, WithTestApp {};

TEST_F(About, ShowsTheLicenceAndTheLibrariesLicences) {
    const shell::LanguageTable language;
    AboutDialog dialog(language);
    const auto* text = dialog.findChild<QLabel*>("aboutText");
    ASSERT_NE(text, nullptr);
    const QString shown = text->text();
    EXPECT_TRUE(shown.contains("GNU General Public License as published by the Free"));
    EXPECT_TRUE(shown.contains("GPL-3.0-or-later"));
    EXPECT_TRUE(shown.contains("COPYING"));
    for (const char* library :
         {"Qt ", "libftdi1", "libusb-1.0", "libsigrokdecode", "protocol decoders", "Python"})
        EXPECT_TRUE(shown.contains(library)) << library;
}

// The version About shows is the package's (the project's CMake call), not the caption's.
TEST_F(About, ShowsThePackageVersion) {
    const shell::LanguageTable language;
    AboutDialog dialog(language);
    const auto* text = dialog.findChild<QLabel*>("aboutText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QString("Version ") + kKorvixVersion)) << text->text().toStdString();
    EXPECT_FALSE(text->text().contains("4.0.2.1"));
}

}  // namespace
