// SPDX-License-Identifier: GPL-3.0-or-later
// What the instrument list and the calibration dialog do, without their widgets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class HardwareSession;

constexpr float kCalibrationLowVolts = 1.0f;
constexpr float kCalibrationHighVolts = 2.0f;

// One line of the instrument list: "USB Location    %XH".
std::string InstrumentListLine(std::uint32_t location);

// "1V" or "2V": both levels to that user value, and the uncorrected raw settings
// (reference − volts for both inputs) sent at once, so the user can measure where each
// input really switches. The call goes through the session's device lock.
int ApplyCalibrationLevel(HardwareSession& session, float volts);

// Ok: the four raw settings (A at 1 V, A at 2 V, B at 1 V, B at 2 V) become the session's
// calibration and are written into the instrument.
void CommitCalibration(HardwareSession& session, const std::array<float, 4>& values);
