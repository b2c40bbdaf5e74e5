// SPDX-License-Identifier: GPL-3.0-or-later
// The export-on-trigger setup dialog's check of its integer field.
#include "document/ExportSetupRules.h"

#include <charconv>

// Parses the whole text with from_chars, which accepts a leading minus but no plus, so one plus is
// skipped by hand first.
std::optional<int32_t> ParseIntegerField(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        // Without this, "+-5" would be read as -5.
        if (first != last && *first == '-') return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return value;
}
