// SPDX-License-Identifier: GPL-3.0-or-later
// A measurement between two marks (or a mark and the trigger position).
#pragma once

#include <cstdint>

enum MeasurementKind : int32_t {
    kMeasureInterval = 0,
    kMeasureRate = 1,
    kMeasureTransitions = 2,
    kMeasureCycles = 3,
};
constexpr int kMeasurementKindCount = 4;

// Endpoint id of the trigger position, named "T".
constexpr int32_t kTriggerEndpoint = -1;

struct Measurement {
    int32_t fromMark = kTriggerEndpoint;  // mark id, or -1 for the trigger
    int32_t toMark = kTriggerEndpoint;
    int32_t kind = kMeasureInterval;  // MeasurementKind
    int32_t signal = 0;               // counted by Transitions and Cycles
    int32_t id = 0;
};
