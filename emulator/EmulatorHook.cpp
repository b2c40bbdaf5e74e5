// ProbeLink's entry into the emulator: PROBELINK_BACKEND=emulator[:OPTIONS].
#include "EmulatorHook.h"

#include "EmulatorBackend.h"

namespace probelink {

std::unique_ptr<UsbBackend> CreateEmulatorBackend(const std::string& options, std::string* error) {
    return emulator::EmulatorBackend::Create(options, error);
}

}  // namespace probelink
