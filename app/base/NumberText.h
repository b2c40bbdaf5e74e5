// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal numbers read and written in one form whatever the user's locale: the point as the
// decimal separator on output, the point or a comma accepted on input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// A typed decimal number: blanks and tabs around it allowed, an optional sign, "1.65" and
// "1,65" alike, an exponent allowed. Nothing when the text is not one finite number
// ("", "abc", "1.5V", "1,5,0", "inf", "nan", "1e999").
std::optional<double> ParseDecimalText(std::string_view text);

// A whole decimal number, the whole text: an optional minus and digits, nothing around them.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// The value with `decimals` digits after the point, as "%.Nf" prints it in the C locale.
std::string FormatFixed(double value, int decimals);

// The value with at most `digits` significant digits, as "%.Ng" prints it in the C locale.
std::string FormatGeneral(double value, int digits);

}  // namespace shell
