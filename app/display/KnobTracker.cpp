// SPDX-License-Identifier: GPL-3.0-or-later
// The knobs' wrap and step rules.
#include "display/KnobTracker.h"

#include <cmath>

namespace display {

double KnobTracker::Turn(double a) {
    double p = previous_;
    if (std::fabs(a - p) >= kHalfTurn) p += (a > p) ? kTurn : -kTurn;
    previous_ = a;
    return a - p;
}

int KnobTracker::RateSteps(double a) {
    return static_cast<int>(Turn(a) * kRateStepsPerRadian);
}

double KnobTracker::LevelVolts(double a) {
    return Turn(a) * kVoltsPerRadian;
}

}  // namespace display
