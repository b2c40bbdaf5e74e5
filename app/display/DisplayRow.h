// SPDX-License-Identifier: GPL-3.0-or-later
// One horizontal band of the waveform window, built from the document's display list.
#pragma once

#include <cstdint>

namespace display {

enum RowType : int32_t { kRowSignal = 0, kRowBus = 1, kRowDecoded = 2 };

struct DisplayRow {
    int32_t item = -1;  // index of the display item the row comes from
    int32_t type = kRowSignal;
    int32_t channel = 0;  // decoded rows: the item's channel
    int32_t subject = 0;  // signal index, bus index in the bus list, or protocol
    int32_t subRow = 0;   // 1: a member signal under an expanded bus
    int32_t height = 0;
    int32_t y = 0;  // top edge in window coordinates
    uint32_t colour = 0;
    int32_t lastSubRow = 0;  // 1: the last member row of an expanded bus

    bool operator==(const DisplayRow&) const = default;
};

}  // namespace display
