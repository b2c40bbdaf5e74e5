// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs speak the chosen language: under the German language file Qt's file
// dialog is German, under the built-in table and after going back to it English again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>

#include "common/LanguageIndex.h"
#include "common/QtTestApp.h"
#include "document/CLADoc.h"
#include "language/LanguageTable.h"
#include "ui/language/QtTranslations.h"
#include "ui/shell/CMainFrame.h"

namespace {

bool HaveGermanQtTexts() {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm");
}

// The label over the folder list and the Cancel button of Qt's own file dialog.
QStringList FileDialogTexts(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
    const auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    if (!lookIn || !buttons || !buttons->button(QDialogButtonBox::Cancel)) return {};
    return {lookIn->text(), buttons->button(QDialogButtonBox::Cancel)->text()};
}

struct QtTexts : ::testing::Test, WithTestApp {
    void SetUp() override {
        if (!HaveGermanQtTexts())
            GTEST_SKIP() << "qt6-translations-l10n is not installed (scripts/setup.sh installs it)";
    }
};

TEST_F(QtTexts, TheGermanLanguageFileMakesQtsFileDialogGerman) {
    CLADoc doc;
    shell::LanguageTable language;
    language.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
    language.ScanLanguageFiles();
    const int german = LanguageIndex(language, "Deutsch");
    ASSERT_GE(german, 0);
    language.SetCurrentIndex(german);
    CMainFrame frame(doc, language, true);
    const QStringList texts = FileDialogTexts(&frame);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QCoreApplication::translate("QFileDialog", "Look in:"));
    EXPECT_NE(texts[0], "Look in:");
    EXPECT_EQ(QString(texts[1]).remove('&'), "Abbrechen");

    // Back to the built-in table: English again.
    frame.SetLanguage(shell::LanguageTable::kBuiltInIndex);
    const QStringList english = FileDialogTexts(&frame);
    ASSERT_EQ(english.size(), 2);
    EXPECT_EQ(english[0], "Look in:");
    EXPECT_EQ(QString(english[1]).remove('&'), "Cancel");
}

TEST_F(QtTexts, EnglishUnknownAndMissingLeaveQtEnglish) {
    struct Case {
        std::string locale;
        bool loaded;
    } cases[] = {{"de", true}, {"", false}, {"xx", false}, {"fr", true}, {"", false}};
    QtTranslations texts;
    for (const Case& c : cases) {
        EXPECT_EQ(texts.ApplyLocale(c.locale), c.loaded) << c.locale;
        EXPECT_EQ(texts.Locale(), c.loaded ? c.locale : "") << c.locale;
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        EXPECT_EQ(cancel == "Cancel", !c.loaded) << c.locale << ": " << cancel.toStdString();
    }
    // A folder without catalogues loads none.
    QtTranslations nowhere("/nonexistent-translations");
    EXPECT_FALSE(nowhere.ApplyLocale("de"));
}

// The translation goes with its owner: a frame gone leaves Qt English.
TEST_F(QtTexts, AGoneOwnerTakesItsCatalogueAlong) {
    {
        QtTranslations texts;
        ASSERT_TRUE(texts.ApplyLocale("de"));
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    }
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}

}  // namespace
