// Conversion of floating-point drawing coordinates to whole pixels.
#pragma once

#include <cmath>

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

}  // namespace display
