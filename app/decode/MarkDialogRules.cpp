// The Mark and Measurement dialogs' rules.
#include "decode/MarkDialogRules.h"

#include <algorithm>
#include <cmath>

#include "decode/MarkManager.h"

namespace {
// NaN becomes 0 and other values are clamped before the cast, because converting a double outside
// the range of int32_t is undefined.
int32_t Saturate32(double v) {
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), double{INT32_MIN}, double{INT32_MAX}));
}
}  // namespace

int64_t MarkTimeNs(int64_t position, double samplePeriod) {
    const double ns = std::trunc(static_cast<double>(position) * samplePeriod * 1e9);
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
            // A period that is zero, negative or NaN gives position 0 instead of a division. Part
            // samples are cut off: 25 ns at 10 ns per sample is 2.5, so sample 2.
            return samplePeriod > 0 ? Saturate32(static_cast<double>(timeNs) / (samplePeriod * 1e9)) : 0;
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
