// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion of floating-point drawing coordinates to whole pixels and sample counts.
#pragma once

#include <cmath>
#include <cstdint>

namespace display {

// Far beyond any screen, small enough that sums of a few of them stay inside an int.
constexpr double kPixelLimit = 16777216.0;

// Truncates toward zero, as the drawing rules ask, after holding the value inside a range
// that no int overflows on (a deep zoom can put sample 0 billions of pixels away).
inline int TruncPixel(double v) {
    if (std::isnan(v)) return 0;
    if (v > kPixelLimit) return static_cast<int>(kPixelLimit);
    if (v < -kPixelLimit) return -static_cast<int>(kPixelLimit);
    return static_cast<int>(v);
}

// Truncates toward zero into 64 bits, held inside ±9·10^18; NaN gives 0.
inline std::int64_t TruncToInt64(double v) {
    constexpr double kInt64Limit = 9.0e18;
    if (std::isnan(v)) return 0;
    if (v > kInt64Limit) return static_cast<std::int64_t>(kInt64Limit);
    if (v < -kInt64Limit) return static_cast<std::int64_t>(-kInt64Limit);
    return static_cast<std::int64_t>(v);
}

}  // namespace display
