// SPDX-License-Identifier: GPL-3.0-or-later
// The threshold correction: the raw setting that gives a threshold on a calibrated level.
#pragma once

namespace probelink {

// `calibration` holds the raw settings measured for 1 V and 2 V on level A, then level B.
// Maps `volts` linearly between the two measured points of `level` (0 = A, other = B).
float CorrectedRawSetting(const float calibration[4], float reference, float point1, float point2,
                          float volts, int level);

}  // namespace probelink
