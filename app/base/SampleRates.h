// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's sample rates, fastest first, as the Sample Rate list names them.
#pragma once

#include <array>

constexpr int kRateCount = 18;
constexpr int kDefaultRateIndex = 10;  // "800 KS/s"

inline constexpr std::array<const char*, kRateCount> kRateNames = {
    "500 MS/s", "250 MS/s", "200 MS/s", "100 MS/s", "50 MS/s",  "25 MS/s", "12 MS/s", "6 MS/s",  "3 MS/s",
    "1.5 MS/s", "800 KS/s", "400 KS/s", "200 KS/s", "100 KS/s", "50 KS/s", "25 KS/s", "12 KS/s", "6 KS/s"};
