// The one copy of the library's state.
#include "LibraryState.h"

namespace probelink {

LibraryState& State() {
    static LibraryState state;
    return state;
}

}  // namespace probelink
