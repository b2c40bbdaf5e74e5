// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the file, print and colour dialogs, the standard buttons) in the chosen
// language: the qtbase catalogue of Debian's qt6-translations-l10n for the locale of the
// language file (LanguageLocale), installed in the application while it is chosen.
#pragma once

#include <QString>
#include <QTranslator>
#include <memory>
#include <string>

namespace shell {
class LanguageTable;
}

class QtTranslations {
  public:
    // folder: where the catalogues are; Qt's own translations folder by default.
    explicit QtTranslations(QString folder = {});
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Qt's texts for the table's current language (none, that is English, for the built-in
    // table, an unknown language or a missing catalogue). True when a catalogue was loaded.
    bool Apply(const shell::LanguageTable& language);
    // The same for a locale ("de"); an empty one removes the catalogue.
    bool ApplyLocale(const std::string& locale);
    // The locale whose catalogue is installed; empty when none is.
    const std::string& Locale() const { return locale_; }

  private:
    QString folder_;
    std::unique_ptr<QTranslator> translator_;
    std::string locale_;
};
