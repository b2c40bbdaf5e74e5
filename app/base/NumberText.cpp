// SPDX-License-Identifier: GPL-3.0-or-later
// Locale-free decimal texts through std::from_chars and std::to_chars.
#include "base/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace shell {

namespace {

// Room for any double in fixed form with up to 17 decimals (DBL_MAX has 309 digits).
constexpr std::size_t kFixedRoom = 360;
constexpr int kMaxDecimals = 17;

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<double> ParseDecimalText(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    std::string digits(text);
    // One comma is the decimal separator many keyboards and locales type.
    const auto comma = std::count(digits.begin(), digits.end(), ',');
    if (comma > 1 || (comma == 1 && digits.find('.') != std::string::npos)) return std::nullopt;
    std::replace(digits.begin(), digits.end(), ',', '.');
    // from_chars takes only a minus; one plus before the digits is dropped ("+-1" stays refused).
    const std::size_t start =
        !digits.empty() && digits[0] == '+' && digits.size() > 1 && digits[1] != '-' ? 1 : 0;
    const char* first = digits.data() + start;
    const char* last = digits.data() + digits.size();
    // Only decimal digits, a point, a sign and an exponent: from_chars would read "inf" and
    // "nan" as numbers, and hexadecimal forms have no place in a typed value.
    if (first == last || !std::all_of(first, last, [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        }))
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

std::string FormatFixed(double value, int decimals) {
    std::array<char, kFixedRoom> text{};
    const int precision = std::clamp(decimals, 0, kMaxDecimals);
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, precision);
    return error == std::errc() ? std::string(text.data(), end) : std::string();
}

std::string FormatGeneral(double value, int digits) {
    std::array<char, kFixedRoom> text{};
    const int precision = std::clamp(digits, 1, kMaxDecimals);
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, precision);
    return error == std::errc() ? std::string(text.data(), end) : std::string();
}

}  // namespace shell
