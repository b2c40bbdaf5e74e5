// SPDX-License-Identifier: GPL-3.0-or-later
// What the instrument list and the calibration dialog do, without their widgets.
#include "acquisition/CalibrationDialogModel.h"

#include <cstdio>

#include "acquisition/HardwareSession.h"

// Formats an instrument's location in hexadecimal and carries out the calibration steps: a test
// voltage is set and sent uncorrected, and the resulting four values are later stored and written
// to the instrument.
std::string InstrumentListLine(std::uint32_t location) {
    char text[32];
    std::snprintf(text, sizeof text, "USB Location    %XH", location);
    return text;
}

int ApplyCalibrationLevel(HardwareSession& session, float volts) {
    for (int level = 0; level < kLevelCount; ++level) session.SetLevel(level, kLevelUserIndex, volts);
    // With a reference of 2.7, 1 V gives 1.7.
    const float raw = session.Calibration().reference - volts;
    return session.SendRawThresholds(raw, raw);
}

void CommitCalibration(HardwareSession& session, const std::array<float, 4>& values) {
    session.SetCalibration(values);
    session.WriteCalibration();
}
