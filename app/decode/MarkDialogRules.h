// SPDX-License-Identifier: GPL-3.0-or-later
// The Mark and Measurement dialogs' rules: the position fields, the name check and the
// endpoint lists, without their widgets.
#pragma once

#include <cstdint>
#include <string>

class MarkManager;

constexpr const char* kMarkNameMissing = "The name is integrant!";
constexpr uint32_t kNewMarkColour = 0x000000FF;  // red
constexpr int kMarkFirstSample = 0;
constexpr int kMarkLastSample = 2047;

enum MarkPositionMode : int { kMarkAtCentre = 0, kMarkAtTime = 1, kMarkAtSample = 2, kMarkModeNone = 3 };

// The Time field: the mark's time from sample 0 in whole nanoseconds; at every rate Ok
// with the field unchanged keeps the mark where it is.
int64_t MarkTimeNs(int64_t position, double samplePeriod);
// The name is refused when only blanks remain after trimming.
bool IsMarkNameMissing(const std::string& name);
// Ok's position by the checked mode: the centre (already clamped to the last sample), the
// nanoseconds typed (not clamped), or the trigger plus the samples typed, clamped to the
// capture. An unchecked mode keeps `current`.
int32_t MarkPositionFromDialog(int mode, int64_t centre, int64_t trigger, double samplePeriod, int64_t timeNs,
                               int64_t sampleOffset, int32_t current);

// Endpoint lists of the Measurement dialog: position 0 is "T", k the mark k − 1.
int EndpointListPosition(const MarkManager& marks, int32_t id);
int32_t EndpointIdAt(const MarkManager& marks, int listPosition);
