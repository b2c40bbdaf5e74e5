// SPDX-License-Identifier: GPL-3.0-or-later
// Typed option values of korvix-cli.
#include "CliValues.h"

#include <cctype>
#include <charconv>

#include "base/NumberText.h"
#include "base/SampleRates.h"
#include "base/SignalTable.h"

namespace cli {

namespace {

// The whole text as one value of from_chars, or nullopt.
template <typename T>
std::optional<T> Whole(const std::string& text) {
    // from_chars ignores the locale and skips no leading blanks, so " 5" and "+5" are refused.
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Each test stops a different text: `error` a value that overflows T or has no digits, `stop
    // != end` trailing characters, as in "12x", where 12 is read and the x is left over.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<long long> IntegerIn(const std::string& text, long long lo, long long hi) {
    const auto v = Whole<long long>(text);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

std::optional<double> NumberIn(const std::string& text, double lo, double hi) {
    // The window's parser: "1.65" and "1,65" alike, whatever the locale.
    const auto v = shell::ParseDecimalText(text);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

std::optional<int> SignalNamed(const std::string& text) {
    // An index wins over a name. A number outside the table, such as "34", goes on to the name
    // comparison and is refused there.
    if (const auto index = IntegerIn(text, 0, kSignalCount - 1)) return static_cast<int>(*index);
    std::string name = text;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 would be as plain char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int s = 0; s < kSignalCount; ++s)
        if (DefaultSignalName(s) == name) return s;
    return std::nullopt;
}

std::optional<int> RateNamed(const std::string& text) {
    // "800 KS/s" is no whole integer, so it falls through to the names, which must match exactly,
    // case and blank included.
    if (const auto index = IntegerIn(text, 0, kRateCount - 1)) return static_cast<int>(*index);
    for (int i = 0; i < kRateCount; ++i)
        if (text == kRateNames[i]) return i;
    return std::nullopt;
}

// For "A0,B1" the first comma is at 2, giving "A0" and start 3; the next search finds none, and
// the length npos - 3 makes substr run to the end, giving "B1". The order typed is kept, since
// callers assign signals by position.
std::optional<std::vector<int>> SignalList(const std::string& text, std::size_t count) {
    std::vector<int> signals;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const auto signal = SignalNamed(text.substr(start, comma - start));
        if (!signal) return std::nullopt;
        signals.push_back(*signal);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (signals.size() != count) return std::nullopt;
    return signals;
}

std::string Refusal(const std::string& option, const std::string& what, const std::string& text) {
    return option + " takes " + what + ", not '" + text + "'";
}

}  // namespace cli
