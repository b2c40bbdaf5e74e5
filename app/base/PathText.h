// SPDX-License-Identifier: GPL-3.0-or-later
// File-name tests shared by the program, the document and the command line.
#pragma once

#include <cstddef>
#include <string_view>

namespace shell {

// Whether text ends with suffix, ASCII letters compared without case; suffix is lower case.
inline bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = tail[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != suffix[i]) return false;
    }
    return true;
}

}  // namespace shell
