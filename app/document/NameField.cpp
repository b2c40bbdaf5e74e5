// SPDX-License-Identifier: GPL-3.0-or-later
// The 20-byte name field of project files: up to 9 UTF-16LE units and a terminating 0.
#include "document/NameField.h"

#include <cstring>
#include <vector>

#include "base/Utf8Text.h"

namespace {

using shell::AppendUtf8;

// Converts names between UTF-8 and a fixed-size field of little-endian UTF-16 units. Text is first
// decoded to code points, which are then measured or written as one or two units; reading goes the
// other way, joining surrogate pairs before UTF-8 is appended. Malformed input in either direction
// turns into U+FFFD instead of failing.
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kFirstSupplementary = 0x10000;

// Decodes UTF-8 into code points; malformed sequences give U+FFFD per byte.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        char32_t cp = 0;
        // The smallest code point that needs this length. It rejects overlong forms: C0 80 decodes
        // to 0, below 0x80, and gives two U+FFFD.
        char32_t minimum = 0;
        if (b0 < 0x80) {
            len = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            cp = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            cp = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            cp = b0 & 0x07;
            minimum = kFirstSupplementary;
        }
        // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the text
        // must not be read past it.
        bool ok = len != 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (ok && (cp < minimum || cp > kMaxCodePoint || (cp >= kSurrogateFirst && cp <= kSurrogateLast)))
            ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            // Skipping a single byte keeps what follows a bad lead: E2 41 gives U+FFFD and then
            // "A".
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

size_t UnitsOf(char32_t cp) {
    return cp >= kFirstSupplementary ? 2 : 1;
}

}  // namespace

size_t Utf16Length(const std::string& utf8) {
    size_t n = 0;
    for (char32_t cp : DecodeUtf8(utf8)) n += UnitsOf(cp);
    return n;
}

bool EncodeNameField(const std::string& utf8, uint8_t* field) {
    // The terminator comes from this zeroing, as the loop never writes the last unit.
    std::memset(field, 0, kNameFieldBytes);
    size_t unit = 0;
    bool cut = false;
    for (char32_t cp : DecodeUtf8(utf8)) {
        // A pair arriving at unit 8 would need 10 units, so the name ends after 8.
        if (unit + UnitsOf(cp) > kNameMaxUnits) {
            cut = true;
            break;
        }
        auto put = [&](char32_t u) {
            field[2 * unit] = static_cast<uint8_t>(u & 0xFF);
            field[2 * unit + 1] = static_cast<uint8_t>(u >> 8);
            ++unit;
        };
        if (cp >= kFirstSupplementary) {
            // U+1F600 leaves 0xF600 here, which is written as D83D and DE00.
            const char32_t v = cp - kFirstSupplementary;
            put(kSurrogateFirst + (v >> 10));
            put(kLowSurrogateFirst + (v & 0x3FF));
        } else {
            put(cp);
        }
    }
    return cut;
}

std::string DecodeNameField(const uint8_t* field) {
    std::vector<char32_t> units;
    for (size_t i = 0; i < kNameFieldUnits; ++i) {
        const char32_t u = field[2 * i] | (static_cast<char32_t>(field[2 * i + 1]) << 8);
        if (u == 0) break;
        units.push_back(u);
    }
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        // A high surrogate in the last unit has no partner to read and falls to the replacement
        // branch.
        if (u >= kSurrogateFirst && u < kLowSurrogateFirst && i + 1 < units.size() &&
            units[i + 1] >= kLowSurrogateFirst && units[i + 1] <= kSurrogateLast) {
            AppendUtf8(out, kFirstSupplementary + ((u - kSurrogateFirst) << 10) +
                                (units[i + 1] - kLowSurrogateFirst));
            ++i;
        } else if (u >= kSurrogateFirst && u <= kSurrogateLast) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}
