// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the state ProbeLink keeps between calls, one copy per process: the location
// table, the register image with its written copy, and the interleave order flag.
// Single caller: unguarded, read and written only by exports, which never overlap.
#pragma once

#include <array>
#include <cstdint>

#include "ProtocolConstants.h"
#include "RegisterImage.h"

namespace probelink {

struct LibraryState {
    std::array<std::uint32_t, kMaxInstruments> locations{};
    std::int32_t count = 0;
    RegisterImage image;
    // 1: the even bytes of a memory block hold the lower-indexed sample of the pair.
    int interleaveOrder = 0;
};

LibraryState& State();

}  // namespace probelink
