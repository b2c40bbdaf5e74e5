// SPDX-License-Identifier: GPL-3.0-or-later
// Reader and writer of language files: UTF-16LE with byte-order mark, an "[App]" header,
// then id=text lines (blank lines allowed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct LanguageItem {
    std::string id;    // decimal digits, as written in the file
    std::string text;  // UTF-8; runs to the end of its line
};

class LanguageFile {
  public:
    // Files larger than this are not read (a language file holds a few kilobytes).
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    // Items after this many are dropped, as the table reads at most this many.
    static constexpr std::size_t kMaxItems = 10000;

    // The items in file order. Bytes that are not a language file give no items: a missing
    // byte-order mark, an odd length, a missing "[App]" header, a line that is neither blank
    // nor id=text, a NUL character, an unpaired surrogate.
    static std::vector<LanguageItem> Parse(std::span<const std::uint8_t> bytes);

    // Reads and parses a file; a file that cannot be read gives no items.
    static std::vector<LanguageItem> ReadFile(const std::string& path);

    // The file form of UTF-8 "[App]" content: byte-order mark, then the text in UTF-16LE.
    static std::vector<std::uint8_t> Encode(std::string_view utf8);
};

}  // namespace shell
