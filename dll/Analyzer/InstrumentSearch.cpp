// SPDX-License-Identifier: GPL-3.0-or-later
// Instrument search.
#include "InstrumentSearch.h"

#include <array>

namespace probelink {

// Retries the backend's listing until one succeeds or the attempts run out, then replaces the
// location table and count in the state and resets the register image, whatever the outcome.
void SearchInstruments(UsbBackend* backend, LibraryState& state) {
    std::array<std::uint32_t, kMaxInstruments> found{};
    int listed = 0;
    bool ok = false;
    for (int call = 0; backend && call < kMaxListCalls && !ok; ++call) {
        found.fill(0);
        listed = 0;
        ok = backend->ListLocations(found.data(), kMaxInstruments, &listed) == UsbStatus::Ok;
        for (auto& location : found) {
            if (location == kZeroLocation) location = kZeroLocationReplacement;
        }
    }
    if (!ok || listed < 0) listed = 0;
    // The count comes from the backend and must stay within the fixed arrays indexed below.
    if (listed > kMaxInstruments) listed = kMaxInstruments;
    state.locations.fill(0);
    for (int i = 0; i < listed; ++i) state.locations[i] = found[i];
    state.count = listed;
    state.image.ResetAfterSearch();
}

}  // namespace probelink
