// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a trigger condition in a capture already taken: the two units as the trigger
// setup fills them, matched over the capture's runs as the instrument would have matched
// them (trigger/TriggerMatch.h), so every place the trigger would have fired is listed.
#pragma once

#include <cstdint>
#include <vector>

#include "base/CaptureBuffer.h"
#include "trigger/TriggerMatch.h"

namespace trigger {

// The capture as runs of equal samples, in order: plain words merged where they repeat,
// compressed pairs as they stand. Time is bounded by the runs, not the samples.
std::vector<SampleRun> RunsOf(const CaptureBuffer& capture);

// Puts the compact bus value (bit k: the k-th lowest signal of mask) on the mask's signals.
std::uint64_t Deposit(std::uint64_t value, std::uint64_t mask);

// A unit's record (a TriggerSetting, masks resolved) in instrument form. Durations are
// counted in samples of the capture.
template <class Setting>
UnitCondition ConditionOf(const Setting& t) {
    UnitCondition u;
    u.edgeOn = t.edgeEnable != 0 && t.edgeType != kEdgeNone;
    u.edgeSignal = t.edgeSignal;
    u.edgeType = u.edgeOn ? t.edgeType : kEdgeNone;
    u.dataOn = t.dataEnable != 0;
    if (u.dataOn) {
        u.dataMask = t.dataMask;
        u.dataMin = Deposit(t.dataMin, t.dataMask);
        u.dataMax = Deposit(t.dataMax, t.dataMask);
        u.dataCompare = t.dataCompare;
    }
    u.durationOn = t.durationEnable != 0;
    if (u.durationOn) {
        u.durationMin = t.durationMin < 0 ? 0 : static_cast<std::uint64_t>(t.durationMin);
        u.durationMax = t.durationMax < 0 ? 0 : static_cast<std::uint64_t>(t.durationMax);
        u.durationCompare = t.durationCompare;
    }
    u.relativeOn = t.relativeEnable != 0;
    if (u.relativeOn) {
        u.relativeMask = t.relativeMask;
        u.relativeValue = Deposit(t.relativeValue, t.relativeMask);
        u.relativePosition = t.relativePosition;
    }
    return u;
}

// Every stretch of samples of the capture at which the trigger of these units, combined as
// `combination` (0 only A, 1 only B, 2 either, 3 both), would have fired.
std::vector<Hit> FindInRuns(const std::vector<SampleRun>& runs, int combination, const UnitCondition& a,
                            const UnitCondition& b);

template <class Setting>
std::vector<Hit> FindInCapture(const CaptureBuffer& capture, int combination, const Setting& a,
                               const Setting& b) {
    return FindInRuns(RunsOf(capture), combination, ConditionOf(a), ConditionOf(b));
}

}  // namespace trigger
