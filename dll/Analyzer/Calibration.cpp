// SPDX-License-Identifier: GPL-3.0-or-later
// The straight line through the two calibration points of a level.
#include "Calibration.h"

namespace probelink {

// Turns a wanted threshold into a raw setting: the error at each measured point, which is point
// minus (reference minus calibration), is carried linearly to volts, also beyond the two points,
// then subtracted with volts from reference.
float CorrectedRawSetting(const float calibration[4], float reference, float point1, float point2,
                          float volts, int level) {
    const int first = level == 0 ? 0 : 2;
    const float m = reference - calibration[first];
    const float l = reference - calibration[first + 1];
    const double b = static_cast<double>(point1) - m;
    double correction = b;
    // Equal points give no slope, so the first error applies alone.
    if (l != m) {
        correction = b + ((static_cast<double>(point2) - l) - b) / (static_cast<double>(l) - m) *
                             (static_cast<double>(volts) - m);
    }
    return static_cast<float>(reference - (correction + volts));
}

}  // namespace probelink
