// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in English text table, compiled into the program.
#pragma once

#include <string_view>

namespace resources {

// The table in the "[App]" content form of a language file ("[App]", then id=text lines
// ending in CR LF), as UTF-8 text. LanguageFile::Encode turns it into the file form.
std::string_view BuiltInLanguageText();

}  // namespace resources
