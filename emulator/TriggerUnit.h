// SPDX-License-Identifier: GPL-3.0-or-later
// One trigger unit as the instrument evaluates it: the conditions read from the unit's
// registers, searched over a sample stream with the matching the program shares
// (trigger/TriggerMatch.h).
#pragma once

#include <cstdint>
#include <optional>

#include "RegisterFile.h"
#include "SampleStream.h"
#include "trigger/TriggerMatch.h"

namespace emulator {

using trigger::Compare;
using trigger::CompareMatches;
using trigger::FirstMatch;
using trigger::kEdgeEither;
using trigger::kEdgeFalling;
using trigger::kEdgeNone;
using trigger::kEdgeRising;
using trigger::kRelativeCurrent;
using trigger::kRelativeNext;
using trigger::kRelativePrevious;

struct TriggerUnit : trigger::UnitCondition {
    using Scan = trigger::Scan;

    static TriggerUnit FromRegisters(const RegisterFile& regs, int unit);

    // Examines samples from scan.next on (starting at `from` on the first call), at most
    // maxRuns runs of equal samples; returns the first satisfying sample.
    std::optional<std::int64_t> Search(const SampleStream& s, std::int64_t from, Scan& scan,
                                       std::int64_t maxRuns) const {
        return trigger::Search(*this, s, from, scan, maxRuns, SampleStream::kMaxSample);
    }
};

}  // namespace emulator
