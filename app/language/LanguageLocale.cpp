// SPDX-License-Identifier: GPL-3.0-or-later
// The table of app/resources/Language/README.md.
#include "language/LanguageLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace shell {

namespace {

// Maps a language's name, in its own spelling or in English, to a locale code by a search through
// a fixed table. The caller's name is trimmed and its ASCII letters are lowered, then it is
// compared with the entries lowered the same way. Other letters must match byte for byte:
// "FRANCAIS" finds "fr", while "FRANÇAIS" becomes "franÇais" and finds nothing.
struct NamedLocale {
    std::string_view name;  // as the language writes it; compared with ASCII letters lowered
    std::string_view locale;
};

// Each language by its own name and by its English one; the locales are those of Debian's
// qt6-translations-l10n.
constexpr std::array kLocales{
    NamedLocale{"deutsch", "de"},       NamedLocale{"german", "de"},     NamedLocale{"français", "fr"},
    NamedLocale{"francais", "fr"},      NamedLocale{"french", "fr"},     NamedLocale{"español", "es"},
    NamedLocale{"espanol", "es"},       NamedLocale{"spanish", "es"},    NamedLocale{"italiano", "it"},
    NamedLocale{"italian", "it"},       NamedLocale{"nederlands", "nl"}, NamedLocale{"dutch", "nl"},
    NamedLocale{"polski", "pl"},        NamedLocale{"polish", "pl"},     NamedLocale{"português", "pt_BR"},
    NamedLocale{"portuguese", "pt_BR"}, NamedLocale{"Čeština", "cs"},    NamedLocale{"czech", "cs"},
    NamedLocale{"slovenčina", "sk"},    NamedLocale{"slovak", "sk"},     NamedLocale{"magyar", "hu"},
    NamedLocale{"hungarian", "hu"},     NamedLocale{"dansk", "da"},      NamedLocale{"danish", "da"},
    NamedLocale{"suomi", "fi"},         NamedLocale{"finnish", "fi"},    NamedLocale{"türkçe", "tr"},
    NamedLocale{"turkish", "tr"},       NamedLocale{"hrvatski", "hr"},   NamedLocale{"croatian", "hr"},
    NamedLocale{"català", "ca"},        NamedLocale{"catalan", "ca"},    NamedLocale{"Русский", "ru"},
    NamedLocale{"russian", "ru"},       NamedLocale{"Українська", "uk"}, NamedLocale{"ukrainian", "uk"},
    NamedLocale{"Български", "bg"},     NamedLocale{"bulgarian", "bg"},  NamedLocale{"日本語", "ja"},
    NamedLocale{"japanese", "ja"},      NamedLocale{"한국어", "ko"},     NamedLocale{"korean", "ko"},
    NamedLocale{"简体中文", "zh_CN"},   NamedLocale{"中文", "zh_CN"},    NamedLocale{"chinese", "zh_CN"},
    NamedLocale{"繁體中文", "zh_TW"},   NamedLocale{"العربية", "ar"},    NamedLocale{"arabic", "ar"},
    NamedLocale{"עברית", "he"},         NamedLocale{"hebrew", "he"},
};

// Only ASCII letters change case: the bytes of other UTF-8 letters stay as they are.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string LanguageLocale(const std::string& languageName) {
    // The parameter is an unsigned char because isspace is undefined for negative values, which
    // UTF-8 bytes from 0x80 up become where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(languageName.begin(), languageName.end(), blank);
    // The reverse search stops at the last character that is not blank, and base() points just
    // past it, as the end of a range must.
    auto last = std::find_if_not(languageName.rbegin(), languageName.rend(), blank).base();
    // For a name of blanks only, `first` is the end and `last` the beginning; the test then makes
    // an empty range instead of one that runs backwards. The empty name matches no entry.
    std::string name(first, first < last ? last : first);
    name = LowerAscii(std::move(name));
    for (const NamedLocale& entry : kLocales)
        if (LowerAscii(std::string(entry.name)) == name) return std::string(entry.locale);
    return {};
}

}  // namespace shell
