// SPDX-License-Identifier: GPL-3.0-or-later
// The locale of a language file's name, for Qt's own translations.
#include <gtest/gtest.h>

#include "language/LanguageLocale.h"
#include "language/LanguageTable.h"

namespace {

using shell::LanguageLocale;

// Blanks and a carriage return around the name are ignored, and so is case, but the rest must
// match as a whole: "Deutsch (Schweiz)" is not taken for Deutsch. English gives an empty locale
// just as an unknown name does, so the result can't tell them apart.
TEST(LanguageLocale, NamesGiveTheirLocale) {
    struct Case {
        const char* name;
        const char* locale;
    } cases[] = {
        {"Deutsch", "de"},
        {" Deutsch", "de"},
        {"DEUTSCH \r", "de"},
        {"German", "de"},
        {"Français", "fr"},
        {"Português", "pt_BR"},
        {"简体中文", "zh_CN"},
        {"繁體中文", "zh_TW"},
        {"Русский", "ru"},
        {"Čeština", "cs"},
        {"日本語", "ja"},
        {"English", ""},
        {" English", ""},
        {"", ""},
        {"   ", ""},
        {"Klingon", ""},
        {"Deutsch (Schweiz)", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageLocale(c.name), c.locale) << '"' << c.name << '"';
}

// Every shipped language file names a language the table knows.
TEST(LanguageLocale, EveryShippedLanguageHasOne) {
    shell::LanguageTable table;
    table.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
    table.ScanLanguageFiles();
    // Without at least one file the loop below would pass without checking anything. A shipped
    // file named English would fail there, as its locale is empty.
    ASSERT_GE(table.FileCount(), 1);
    for (int i = 0; i < table.FileCount(); ++i)
        EXPECT_FALSE(LanguageLocale(table.LanguageName(i)).empty()) << table.FileName(i);
}

}  // namespace
