// SPDX-License-Identifier: GPL-3.0-or-later
// A string as a JSON string literal, for the command line's --json output.
#pragma once

#include <cstdio>
#include <string>

// Quotes and backslashes are escaped, control characters written as \u00XX; other bytes
// (UTF-8 included) pass through.
inline std::string JsonQuote(const std::string& s) {
    std::string q = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            q += escaped;
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "\"";
}
