// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument search: list by USB location, retrying a failing listing.
#pragma once

#include <cstdint>

#include "LibraryState.h"
#include "UsbBackend.h"

namespace probelink {

// Refills the location table (first 16 listed; 0 reported as 0xFFFF), resets the register
// image. A listing that fails 1001 times in a row, or no backend, yields no instrument.
void SearchInstruments(UsbBackend* backend, LibraryState& state);

}  // namespace probelink
