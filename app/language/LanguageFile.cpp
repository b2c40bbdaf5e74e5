// SPDX-License-Identifier: GPL-3.0-or-later
// Reader and writer of language files ("[App]" form, UTF-16LE with byte-order mark).
#include "language/LanguageFile.h"

#include <fstream>
#include <optional>

#include "base/InputFile.h"
#include "base/Utf8Text.h"

namespace shell {

namespace {

// Converts between the bytes of a language file and its id and text items. Parse checks the frame
// of the file, decodes it all to UTF-8 and then reads it line by line, and a single bad line
// discards the items gathered so far. ReadFile supplies Parse with the bytes of a file. Encode
// goes the other way for the bytes alone: it adds the byte-order mark but no section header, so
// its text must bring one to be parsed again.
constexpr std::uint8_t kBomLow = 0xFF;
constexpr std::uint8_t kBomHigh = 0xFE;
constexpr char32_t kLineFeed = 0x0A;
constexpr char32_t kCarriageReturn = 0x0D;
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kSurrogateEnd = 0xE000;
constexpr std::string_view kSectionHeader = "[App]";

// Decodes UTF-16LE (after the byte-order mark) to UTF-8; nullopt for a NUL character or an
// unpaired surrogate.
std::optional<std::string> DecodeUtf16(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0) return std::nullopt;
        if (c >= kHighSurrogateFirst && c < kSurrogateEnd) {
            // A low surrogate cannot come first, and a high one needs two more bytes after its own
            // pair.
            if (c >= kLowSurrogateFirst || i + 3 >= bytes.size()) return std::nullopt;
            char32_t low = static_cast<char16_t>(bytes[i + 2] | (bytes[i + 3] << 8));
            if (low < kLowSurrogateFirst || low >= kSurrogateEnd) return std::nullopt;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
            i += 2;
        }
        AppendUtf8(out, c);
    }
    return out;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool IsDecimalId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

// Appends one UTF-8 sequence as UTF-16LE; the input is well-formed UTF-8 or plain bytes.
void AppendUtf16(std::vector<std::uint8_t>& out, char32_t c) {
    auto put = [&out](char32_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    };
    if (c >= 0x10000) {
        // The reverse split: 0x1F600 leaves 0xF600, whose upper bits 0x3D and lower bits 0x200
        // give D83D and DE00.
        c -= 0x10000;
        put(kHighSurrogateFirst + (c >> 10));
        put(kLowSurrogateFirst + (c & 0x3FF));
    } else {
        put(c);
    }
}

}  // namespace

std::vector<LanguageItem> LanguageFile::Parse(std::span<const std::uint8_t> bytes) {
    // The length is tested before the first two bytes are read. A file of just the mark passes and
    // gives no items.
    if (bytes.size() < 2 || bytes.size() > kMaxFileBytes || bytes.size() % 2 != 0) return {};
    if (bytes[0] != kBomLow || bytes[1] != kBomHigh) return {};
    const auto text = DecodeUtf16(bytes.subspan(2));
    if (!text) return {};

    std::vector<LanguageItem> items;
    bool inSection = false;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // A search for the single byte is enough, as the bytes of multi-byte UTF-8 characters are
        // all 0x80 or above.
        const auto end = rest.find(static_cast<char>(kLineFeed));
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.empty() && line.back() == static_cast<char>(kCarriageReturn)) line.remove_suffix(1);
        if (IsBlank(line)) continue;
        if (!inSection) {
            // Blanks around the header are allowed, but not around an id: " 12=x" fails the digit
            // test below and voids the file.
            if (Trim(line) != kSectionHeader) return {};
            inSection = true;
            continue;
        }
        // The first equals sign splits the line, so "12=a=b" has the id "12" and the text "a=b".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || !IsDecimalId(line.substr(0, equals))) return {};
        // Lines beyond the limit are dropped but still checked, so a bad one among them voids the
        // file too.
        if (items.size() < kMaxItems)
            items.push_back({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
    }
    return items;
}

std::vector<LanguageItem> LanguageFile::ReadFile(const std::string& path) {
    // Never waits: a FIFO or a device among the language files is no language.
    std::string text;
    std::string error;
    if (!shell::ReadRegularFile(path, kMaxFileBytes, text, error) || text.size() > kMaxFileBytes) return {};
    return Parse(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> LanguageFile::Encode(std::string_view utf8) {
    std::vector<std::uint8_t> out{kBomLow, kBomHigh};
    out.reserve(2 + utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 1;
        // A stray continuation byte, or a sequence cut off by the end of the text, is written as
        // the character with that byte's value, and reading goes on at the next byte.
        if (length == 1 || i + length > utf8.size()) {
            AppendUtf16(out, lead);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        AppendUtf16(out, c);
        i += length;
    }
    return out;
}

}  // namespace shell
