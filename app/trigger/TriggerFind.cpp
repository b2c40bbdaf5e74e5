// SPDX-License-Identifier: GPL-3.0-or-later
// A trigger condition found in a capture.
#include "trigger/TriggerFind.h"

namespace trigger {

// Reduces a capture to runs of equal samples and lists where one or both trigger units match over
// them.
std::vector<SampleRun> RunsOf(const CaptureBuffer& capture) {
    std::vector<SampleRun> runs;
    const int count = capture.RunCount();
    runs.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const CaptureRun r = capture.RunAt(k);
        if (r.firstSample >= capture.SampleCount() || r.length <= 0) break;
        const std::uint64_t value = capture.Word(r.position);
        // Neighbouring runs of equal value become one, so FindHits does work per value change.
        if (!runs.empty() && runs.back().value == value)
            runs.back().length += r.length;
        else
            runs.push_back({r.firstSample, r.length, value});
    }
    return runs;
}

// Value 101 with mask 11010 (binary) gives 10010: its bits go to signals 1, 3 and 4 in turn. Value
// bits beyond the mask's signals are dropped.
std::uint64_t Deposit(std::uint64_t value, std::uint64_t mask) {
    std::uint64_t result = 0;
    int k = 0;
    for (int i = 0; i < 64; ++i) {
        if ((mask >> i) & 1) {
            result |= ((value >> k) & 1) << i;
            ++k;
        }
    }
    return result;
}

std::vector<Hit> FindInRuns(const std::vector<SampleRun>& runs, int combination, const UnitCondition& a,
                            const UnitCondition& b) {
    // Only the low two bits count, so the cast always yields one of the four combinations; 5 acts
    // as 1.
    const auto how = static_cast<Combination>(combination & 3);
    const bool useA = how != Combination::OnlyB;
    const bool useB = how != Combination::OnlyA;
    const std::vector<Hit> hitsA = useA ? FindHits(a, runs) : std::vector<Hit>{};
    const std::vector<Hit> hitsB = useB ? FindHits(b, runs) : std::vector<Hit>{};
    return CombineHits(how, hitsA, hitsB);
}

}  // namespace trigger
