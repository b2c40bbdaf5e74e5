// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded-item search by value or text.
#include "decode/DecodedSearch.h"

#include <charconv>

namespace {

// Turns what was typed into a DecodedQuery, then tests item texts against it. ParseDecodedQuery
// decides whether the query is a number, a single character or plain text, and records this in
// hasValue and textToo. The two match functions read those flags: a value is compared as a number,
// while plain text, or a query with textToo, is looked for as a part of the item's text. Lower is
// applied to both sides there, so case doesn't matter.
std::string Lower(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Succeeds only when the whole string is consumed, so a stray letter or an overflow of 64 bits
// fails. A failed call may still have stored a leading part: "4b" in base 10 leaves 4 in value, so
// callers rely on the result first.
bool ParseNumber(const std::string& digits, int base, uint64_t& value) {
    if (digits.empty()) return false;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

DecodedQuery ParseDecodedQuery(const std::string& query) {
    DecodedQuery q;
    const std::string t = Trimmed(query);
    if (t.empty()) return q;
    q.empty = false;
    q.text = Lower(t);
    if (q.text.size() > 2 && q.text[0] == '0' && q.text[1] == 'x') {
        std::string digits = q.text.substr(2);
        if (!digits.empty() && digits.back() == 'h') digits.pop_back();
        q.hasValue = ParseNumber(digits, 16, q.value);
    } else if (t.size() == 1 && !(t[0] >= '0' && t[0] <= '9')) {
        // Tested before the hexadecimal branch, so "A" means character code 65 and not the digit
        // 10.
        q.hasValue = true;
        q.value = static_cast<unsigned char>(t[0]);
        q.text = t;  // a box "S" is matched by its exact text
    } else if (ParseNumber(q.text, 10, q.value)) {
        // Decimal wins over hexadecimal when both would parse: "75" is 75, not 0x75.
        q.hasValue = true;
    } else if (q.text.size() <= 16 && ParseNumber(q.text, 16, q.value)) {
        // Hexadecimal digits, one of them a letter: as sigrok writes values, and a word too.
        q.hasValue = true;
        q.textToo = true;
    }
    return q;
}

bool AnnotationValue(const std::string& text, uint64_t& value) {
    if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string digits = text.substr(2);
        if (!digits.empty() && (digits.back() == 'h' || digits.back() == 'H')) digits.pop_back();
        return ParseNumber(digits, 16, value);
    }
    // The I2C bytes of a row set to Binary ("01010000b") or Decimal ("80").
    if (text.size() >= 2 && text.back() == 'b') return ParseNumber(text.substr(0, text.size() - 1), 2, value);
    return ParseNumber(text, 10, value);
}

bool AnnotationMatches(const DecoderAnnotation& item, const DecodedQuery& query) {
    if (item.kind != AnnotationKind::Box) return false;
    if (query.empty) return true;
    if (query.hasValue) {
        uint64_t v = 0;
        // The formats are compared as numbers, so the query "75" finds the box "0x4B".
        if (AnnotationValue(item.text, v) && v == query.value) return true;
        if (query.text.size() == 1 && item.text == query.text) return true;
        if (!query.textToo) return false;
    }
    return Lower(item.text).find(query.text) != std::string::npos;
}

bool SigrokAnnotationMatches(const std::string& text, const DecodedQuery& query) {
    if (query.empty) return true;
    if (query.hasValue) {
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        if (text.size() == 1 && !isDigit(text[0]) && static_cast<unsigned char>(text[0]) == query.value)
            return true;
        const auto isWord = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        };
        for (std::size_t at = 0; at < text.size();) {
            if (!isWord(text[at])) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < text.size() && isWord(text[end])) ++end;
            std::string digits = Lower(text.substr(at, end - at));
            if (digits.size() > 2 && digits[0] == '0' && digits[1] == 'x') digits.erase(0, 2);
            uint64_t v = 0;
            // "Data write: 4B" is tried as "data", "write" and "4b"; the last gives 75 and matches
            // the query "0x4B". Words above 16 digits are skipped, as they may not fit 64 bits.
            if (digits.size() <= 16 && ParseNumber(digits, 16, v) && v == query.value) return true;
            at = end;
        }
        // A pure value query stops here; going on would let "75" match inside a longer text such
        // as "1750".
        if (query.text.size() == 1 || !query.textToo) return false;
    }
    return Lower(text).find(query.text) != std::string::npos;
}

std::vector<int> FilterAnnotations(const AnnotationList& items, const DecodedQuery& query) {
    std::vector<int> hits;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (AnnotationMatches(items[i], query)) hits.push_back(static_cast<int>(i));
    return hits;
}
