// SPDX-License-Identifier: GPL-3.0-or-later
// Trigger conditions looked for in a capture.
#include "document/TriggerSearch.h"

#include <array>

#include "acquisition/HardwareSession.h"
#include "document/CLADoc.h"

namespace {

// Buses to masks and the duration limits to samples, as the configuration sends them.
TriggerCondition Programmed(TriggerSetup f, const CLADoc& doc, const CaptureBuffer& capture) {
    // The setup arrives by value, so resolving buses and overwriting durations here leaves the
    // caller's copy alone.
    ResolveTriggerBuses(f, doc.signalTable, kTriggerUnitA);
    ResolveTriggerBuses(f, doc.signalTable, kTriggerUnitB);
    const float period = doc.PeriodOf(capture);
    auto samples = [&](int u, int32_t limit) -> int64_t {
        // Each unit has its own duration unit; a limit not stated in nanoseconds is taken as a
        // sample count already.
        if (f.durationUnit[static_cast<std::size_t>(u)] != kDurationNs) return limit;
        // With a period of 0 or less there is no rate to convert by, so the number itself stands
        // as the sample count.
        return period > 0 ? HardwareSession::NsToSamples(limit, period) : limit;
    };
    TriggerSetting* units[2] = {&f.triggerA, &f.triggerB};
    for (int u = 0; u < 2; ++u) {
        units[u]->durationMax = samples(u, f.durationLimitMax[static_cast<std::size_t>(u)]);
        units[u]->durationMin = samples(u, f.durationLimitMin[static_cast<std::size_t>(u)]);
    }
    return {f.triggerA, f.triggerB, f.combination};
}

}  // namespace

TriggerCondition DocumentTrigger(const CLADoc& doc, const CaptureBuffer& capture) {
    return Programmed(doc.hardware.Trigger(), doc, capture);
}

TriggerCondition PageTrigger(const CLADoc& doc, const CaptureBuffer& capture, int type,
                             const TriggerPageValues<TriggerSetting>& page) {
    // The page's values are applied to a local copy, which then takes the same path through
    // Programmed as the document's own trigger, so both are searched for under the same
    // conversions.
    TriggerSetup f = doc.hardware.Trigger();
    ApplyTriggerType(f, type, page);
    return Programmed(f, doc, capture);
}

std::vector<trigger::Hit> FindTrigger(const CaptureBuffer& capture, const TriggerCondition& condition) {
    return trigger::FindInCapture(capture, condition.combination, condition.a, condition.b);
}
