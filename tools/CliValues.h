// SPDX-License-Identifier: GPL-3.0-or-later
// Typed option values of korvix-cli, one parser for every command: numbers in their range,
// signals by name or index. A value outside its range is refused with the text typed, never
// bent into the range without a word.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

// A decimal integer lo ... hi, written as digits with an optional '-'; nullopt otherwise.
std::optional<long long> IntegerIn(const std::string& text, long long lo, long long hi);
// A finite decimal number lo ... hi, its decimal separator a point or a comma ("1.65",
// "1,65"); "inf", "nan" and overflowing exponents are none.
std::optional<double> NumberIn(const std::string& text, double lo, double hi);
// A default signal name (ACLK, BCLK, A0-A15, B0-B15, in any case) or a signal index 0-33.
std::optional<int> SignalNamed(const std::string& text);
// A rate text as the Sample Rate list names it ("800 KS/s") or its index 0-17.
std::optional<int> RateNamed(const std::string& text);
// COUNT signals separated by commas.
std::optional<std::vector<int>> SignalList(const std::string& text, std::size_t count);

// "OPTION takes WHAT, not 'TEXT'": the refusal that says the typed text back.
std::string Refusal(const std::string& option, const std::string& what, const std::string& text);

}  // namespace cli
