// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of constant bus value or signal level along a capture, and the bus value of an entry.
#pragma once

#include <array>
#include <cstdint>

class CaptureBuffer;

namespace display {

// The most runs a capture can produce (one per plain sample word).
constexpr int kMaxValueRuns = 2048;

struct ValueRun {
    std::uint64_t value = 0;   // bus value, or 0/1 in signal mode
    std::uint64_t length = 0;  // samples covered
    std::int32_t firstEntry = 0;
    std::int32_t lastEntry = 0;
};

using ValueRunBuffer = std::array<ValueRun, kMaxValueRuns>;

// Bus value of entry e (a plain word or a compressed pair): the member met first in the
// walk (lowest signal index with order 1, highest with order 0) is the most significant
// bit. Entries outside the memory read as 0.
std::uint64_t BusValueAt(const CaptureBuffer& capture, int entry, std::uint64_t mask, int order);

// Fills runs in time order and sets count. Bus mode: values from BusValueAt(mask, order);
// signal mode: the level of `signal`. The last entry of the memory opens a run that is
// never stored, so the runs cover entries 0 … N − 2.
void BuildValueRuns(const CaptureBuffer& capture, std::uint64_t mask, int order, int signal, bool busMode,
                    ValueRunBuffer& runs, int& count);

}  // namespace display
