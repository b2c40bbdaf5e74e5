// Placeholder until the emulator lands: every emulator request is refused.
#include "EmulatorHook.h"

namespace probelink {

std::unique_ptr<UsbBackend> CreateEmulatorBackend(const std::string&, std::string* error) {
    if (error) *error = "the instrument emulator is not built into this library";
    return nullptr;
}

}  // namespace probelink
