// SPDX-License-Identifier: GPL-3.0-or-later
// A knob's last angle and the turn since it: the shorter way across the wrap, and the
// whole steps of the rate knob and the volts of the level knob.
#pragma once

namespace display {

class KnobTracker {
  public:
    // One turn is taken as 6.28 and a half turn as 3.14, as the knob reports its angle.
    static constexpr double kHalfTurn = 3.14;
    static constexpr double kTurn = 6.28;
    // 15 rate steps and 0.05 V per half turn.
    static constexpr double kRateStepsPerRadian = 4.777070063694267;
    static constexpr double kVoltsPerRadian = 0.01592356687898089;

    // The angle change from the previous angle to a, after the previous angle has moved one
    // turn toward a when they lie a half turn or more apart. The previous angle becomes a.
    double Turn(double a);
    // Whole rate steps of the turn to a (fractions dropped); positive toward larger angles.
    int RateSteps(double a);
    // Volts of the turn to a.
    double LevelVolts(double a);

    double Previous() const { return previous_; }
    void SetPrevious(double p) { previous_ = p; }

  private:
    double previous_ = 0.0;
};

}  // namespace display
