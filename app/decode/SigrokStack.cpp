// SPDX-License-Identifier: GPL-3.0-or-later
// Text forms of the sigrok decoder stacks, for the command line and the project's side file.
#include "decode/SigrokStack.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/SignalTable.h"

namespace {

// Turns decoder stacks into one line of text and back, and looks up or changes what a layer holds.
// Formatting escapes each id, key, value and row name before joining them with separators. Parsing
// goes the other way round: it splits on the raw separators first and unescapes the pieces
// afterwards, so an escaped separator can't cut a piece in two. A piece that fails to parse makes
// the whole layer fail, and with it the whole stack.
constexpr char kHex[] = "0123456789ABCDEF";

// The percent sign has to be in this set: a literal "%41" left as it is would come back from
// Unescape as "A".
bool NeedsEscape(char c) {
    return c == ':' || c == '=' || c == ' ' || c == '%' || c == '\n' || c == '\r' || c == '\t';
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (NeedsEscape(c)) {
            // A plain char may be signed, and a byte above 0x7F would then give a negative index
            // into kHex. A colon, 0x3A, becomes "%3A".
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two digits must follow the percent sign: "%3A" passes with i = 0 and size 3, while "%3"
        // is refused.
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = HexDigit(s[i + 1]);
        const int lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own increment steps over the percent sign.
        i += 2;
    }
    return out;
}

// Empty pieces are kept, and an empty string gives one empty piece, so the result has at least one
// element and ParseSigrokLayer can read parts[0] without a check.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

}  // namespace

std::string FormatSigrokLayer(const SigrokLayer& layer) {
    std::string out = Escape(layer.decoder);
    for (const auto& [key, value] : layer.assignments) out += ":" + Escape(key) + "=" + Escape(value);
    for (const auto& row : layer.hiddenRows) out += ":-" + Escape(row);
    return out;
}

std::optional<SigrokLayer> ParseSigrokLayer(const std::string& text) {
    const auto parts = Split(text, ':');
    SigrokLayer layer;
    const auto id = Unescape(parts[0]);
    if (!id || id->empty()) return std::nullopt;
    layer.decoder = *id;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t eq = parts[i].find('=');
        // A part with an equals sign is not taken for a hidden row, so a key may begin with "-". A
        // lone "-" falls through and is refused below.
        if (eq == std::string::npos && parts[i].size() > 1 && parts[i][0] == '-') {
            const auto row = Unescape(parts[i].substr(1));
            if (!row) return std::nullopt;
            layer.hiddenRows.push_back(*row);
            continue;
        }
        // An empty key is refused, but an empty value is accepted: "key=" parses.
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        const auto key = Unescape(parts[i].substr(0, eq));
        const auto value = Unescape(parts[i].substr(eq + 1));
        if (!key || !value) return std::nullopt;
        layer.assignments.emplace_back(*key, *value);
    }
    return layer;
}

std::string FormatSigrokStack(const SigrokStack& stack) {
    std::string out;
    for (const auto& layer : stack.layers) {
        if (!out.empty()) out += ' ';
        out += FormatSigrokLayer(layer);
    }
    return out;
}

std::optional<SigrokStack> ParseSigrokStack(const std::string& line) {
    SigrokStack stack;
    for (const auto& part : Split(line, ' ')) {
        // Leading, trailing and repeated spaces give empty pieces, which are skipped; a line with
        // nothing else ends as nullopt below.
        if (part.empty()) continue;
        auto layer = ParseSigrokLayer(part);
        if (!layer) return std::nullopt;
        stack.layers.push_back(std::move(*layer));
    }
    if (stack.layers.empty()) return std::nullopt;
    return stack;
}

int ParseSigrokSignal(const std::string& text) {
    int index = -1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, index);
    // A text that is a number throughout is settled here, so one out of range gives -1 without
    // being tried as a name.
    if (ec == std::errc() && ptr == end) return index >= 0 && index < kSignalCount ? index : -1;
    for (int s = 0; s < kSignalCount; ++s) {
        const std::string name = DefaultSignalName(s);
        if (name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) ==
                   std::toupper(static_cast<unsigned char>(text[i]));
        if (same) return s;
    }
    return -1;
}

// With a repeated key the first pair wins. SetSigrokAssignment changes that same pair, so a value
// set there is the one read back here.
std::optional<std::string> SigrokAssignment(const SigrokLayer& layer, const std::string& key) {
    for (const auto& [k, v] : layer.assignments)
        if (k == key) return v;
    return std::nullopt;
}

void SetSigrokAssignment(SigrokLayer& layer, const std::string& key, const std::string& value) {
    for (auto& [k, v] : layer.assignments)
        if (k == key) {
            v = value;
            return;
        }
    layer.assignments.emplace_back(key, value);
}

bool SigrokRowShown(const SigrokLayer& layer, const std::string& rowId) {
    return std::find(layer.hiddenRows.begin(), layer.hiddenRows.end(), rowId) == layer.hiddenRows.end();
}
