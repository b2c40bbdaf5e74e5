// SPDX-License-Identifier: GPL-3.0-or-later
// ProbeLink's entry into the instrument emulator that is linked into the library, so that
// PROBELINK_BACKEND=emulator[:OPTIONS] works in any program using ProbeLink.
#pragma once

#include <memory>
#include <string>

#include "UsbBackend.h"

namespace probelink {

// Builds an emulator from its option string (the text after "emulator:"); on a bad option
// returns null and describes the problem in *error.
std::unique_ptr<UsbBackend> CreateEmulatorBackend(const std::string& options, std::string* error);

}  // namespace probelink
