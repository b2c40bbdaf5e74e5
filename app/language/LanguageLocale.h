// SPDX-License-Identifier: GPL-3.0-or-later
// Which locale a language file stands for, by the language's own name (text 8888): the
// program's texts come from the file, Qt's own (file, print and colour dialogs) from Qt's
// translations of that locale.
#pragma once

#include <string>

namespace shell {

// The locale of a language name ("Deutsch" → "de", "简体中文" → "zh_CN"), as Qt's
// translation files name it; empty for English and for a name the table does not know.
// Blanks around the name and the case of Latin letters do not count.
std::string LanguageLocale(const std::string& languageName);

}  // namespace shell
