// SPDX-License-Identifier: GPL-3.0-or-later
// ProbeLink's entry into the emulator: PROBELINK_BACKEND=emulator[:OPTIONS].
#include "EmulatorHook.h"

#include "EmulatorBackend.h"

namespace probelink {

std::unique_ptr<UsbBackend> CreateEmulatorBackend(const std::string& options, std::string* error) {
    auto backend = emulator::EmulatorBackend::Create(options, error);
    // Programs that see only ProbeLink.h learn of protocol violations on standard error.
    if (backend) backend->ReportViolationsOnStderr();
    return backend;
}

}  // namespace probelink
