// Help > About names the program's licence and each library's.
#include <gtest/gtest.h>

#include <QLabel>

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

}  // namespace
