// SPDX-License-Identifier: GPL-3.0-or-later
// The Mark and Measurement dialogs' rules.
#include "decode/MarkDialogRules.h"

#include <algorithm>
#include <cmath>

#include "decode/MarkManager.h"

namespace {
int32_t Saturate32(double v) {
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), double{INT32_MIN}, double{INT32_MAX}));
}
// The period in nanoseconds as the rate names it: single precision makes the float that
// holds 10 ns (9.99999994e-9 s) 10 again, so that a position's time and that time's
// position agree instead of losing a sample on each round.
double PeriodNs(double samplePeriod) {
    return static_cast<float>(samplePeriod * 1e9);
}
}  // namespace

int64_t MarkTimeNs(int64_t position, double samplePeriod) {
    const double ns = std::trunc(static_cast<double>(position) * PeriodNs(samplePeriod));
    return static_cast<int64_t>(std::clamp(ns, -9.2e18, 9.2e18));
}

// Only the space counts as blank, so an empty name is missing but a single tab is not.
bool IsMarkNameMissing(const std::string& name) {
    return name.find_first_not_of(' ') == std::string::npos;
}

int32_t MarkPositionFromDialog(int mode, int64_t centre, int64_t trigger, double samplePeriod, int64_t timeNs,
                               int64_t sampleOffset, int32_t current) {
    switch (mode) {
        case kMarkAtCentre:
            return static_cast<int32_t>(std::clamp<int64_t>(centre, INT32_MIN, INT32_MAX));
        case kMarkAtTime:
            return samplePeriod > 0 ? Saturate32(static_cast<double>(timeNs) / PeriodNs(samplePeriod)) : 0;
        case kMarkAtSample:
            return static_cast<int32_t>(
                std::clamp<int64_t>(trigger + sampleOffset, kMarkFirstSample, kMarkLastSample));
        default:
            return current;
    }
}

// FindMark gives -1 for an unknown id, which becomes 0, the trigger's place in the list.
int EndpointListPosition(const MarkManager& marks, int32_t id) {
    if (id == kTriggerEndpoint) return 0;
    return marks.FindMark(id) + 1;
}

// A position past the last mark also yields the trigger, through MarkIdAt.
int32_t EndpointIdAt(const MarkManager& marks, int listPosition) {
    return listPosition <= 0 ? kTriggerEndpoint : marks.MarkIdAt(listPosition - 1);
}
