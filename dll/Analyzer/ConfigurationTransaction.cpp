// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration transaction.
#include "ConfigurationTransaction.h"

#include "Connection.h"
#include "LibraryState.h"
#include "WireProtocol.h"

namespace probelink {

bool RunConfiguration(std::int32_t index, const std::function<void(RegisterImage&)>& change) {
    Connection connection(index);
    if (!connection.IsOpen()) return false;
    // The result is not checked: after a failed reopen, Send and Receive move 0 bytes, and the
    // image is changed only if the opening bracket still reports success.
    connection.Reopen();
    WireProtocol wire(connection);
    if (!wire.Bracket(false)) return false;
    RegisterImage& image = State().image;
    change(image);
    if (!wire.Flush(image)) return false;
    return wire.Bracket(true);
}

}  // namespace probelink
