// SPDX-License-Identifier: GPL-3.0-or-later
// Finds a listed language file by its language's name, as the Language menu shows it.
#pragma once

#include <string>
#include <string_view>

#include "language/LanguageTable.h"

// The index of the first language file whose name contains `name`; -1 when none is listed.
inline int LanguageIndex(const shell::LanguageTable& table, std::string_view name) {
    for (int i = 0; i < table.FileCount(); ++i)
        if (table.LanguageName(i).find(name) != std::string::npos) return i;
    return -1;
}
