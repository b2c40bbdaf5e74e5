// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of the document as the waveform window reads and drags them.
#include "display/MarkAccess.h"

#include <algorithm>
#include <limits>

#include "decode/MarkManager.h"
#include "decode/MeasurementFormat.h"

namespace display {

// Gives index-based access to the mark list, so callers need not know its structure. A null
// manager counts as zero marks, which keeps loops over the count from reaching the other
// accessors, where the index is unchecked.
int MarkCount(const MarkManager* marks) {
    return marks ? static_cast<int>(marks->marks.size()) : 0;
}

std::int64_t MarkPosition(const MarkManager& marks, int i) {
    return marks.marks[i].position;
}

void SetMarkPosition(MarkManager& marks, int i, std::int64_t position) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Clamps before narrowing, so 3000000000 is stored as 2147483647 instead of wrapping negative.
    marks.marks[i].position =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(position, Limits::min(), Limits::max()));
}

Colour MarkColour(const MarkManager& marks, int i) {
    return marks.marks[i].colour;
}

std::string MarkName(const MarkManager& marks, int i) {
    return marks.marks[i].name;
}

std::string TimeText(double seconds) {
    return FormatTime(seconds);
}

}  // namespace display
