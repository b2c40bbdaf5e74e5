// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's catalogue of the chosen language.
#include "ui/language/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "language/LanguageLocale.h"
#include "language/LanguageTable.h"

// Keeps at most one qtbase translator installed in the application. Apply turns the table's
// current language into a locale, and ApplyLocale swaps the catalogue; the destructor removes it
// through the same path.
QtTranslations::QtTranslations(QString folder)
    : folder_(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : std::move(folder)) {}

QtTranslations::~QtTranslations() {
    ApplyLocale({});
}

bool QtTranslations::Apply(const shell::LanguageTable& language) {
    const int current = language.CurrentIndex();
    const std::string name =
        current == shell::LanguageTable::kBuiltInIndex ? std::string() : language.LanguageName(current);
    return ApplyLocale(shell::LanguageLocale(name));
}

bool QtTranslations::ApplyLocale(const std::string& locale) {
    // The same locale is not loaded twice. After a failed load locale_ is empty, so asking for
    // that locale again makes a new attempt.
    if (locale == locale_ && (translator_ || locale.empty())) return translator_ != nullptr;
    // The old catalogue goes before the new one is tried, so a failure leaves Qt's texts
    // untranslated, not in the previous language.
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    locale_.clear();
    if (locale.empty()) return false;
    auto translator = std::make_unique<QTranslator>();
    // "qtbase_de.qm"; for "pt_BR" also "qtbase_pt.qm" as Qt looks for it.
    if (!translator->load(QLocale(QString::fromStdString(locale)), "qtbase", "_", folder_)) return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    // Stored only after both steps succeeded, so locale_ names a catalogue that is really
    // installed.
    translator_ = std::move(translator);
    locale_ = locale;
    return true;
}
