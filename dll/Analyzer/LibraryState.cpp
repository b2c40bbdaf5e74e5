// SPDX-License-Identifier: GPL-3.0-or-later
// The one copy of the library's state.
#include "LibraryState.h"

namespace probelink {

LibraryState& State() {
    static LibraryState state;
    return state;
}

}  // namespace probelink
