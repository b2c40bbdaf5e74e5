// SPDX-License-Identifier: GPL-3.0-or-later
// Extraction of one signal's levels from the capture words.
#include "decode/EntryLevels.h"

#include "base/SignalTable.h"

EntryLevels::EntryLevels(const CaptureBuffer& capture, int signal) : count_(capture.RunCount()) {
    if (signal < 0 || signal >= kSignalCount) return;
    // Pairs hold their value word first: entry 3 is words[6] in a compressed capture and words[3]
    // in a plain one.
    const int stride = capture.compressed ? 2 : 1;
    for (int e = 0; e < count_; ++e)
        levels_[static_cast<std::size_t>(e)] =
            static_cast<std::uint8_t>((capture.words[static_cast<std::size_t>(e * stride)] >> signal) & 1u);
}
