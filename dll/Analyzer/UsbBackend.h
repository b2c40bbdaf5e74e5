// SPDX-License-Identifier: GPL-3.0-or-later
// The USB transport under ProbeLink: the operations of the instrument's USB interface chip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace probelink {

// Result of a transport operation; Ok is the only success.
enum class UsbStatus : std::uint32_t {
    Ok = 0,
    InvalidHandle,
    DeviceNotFound,
    DeviceNotOpened,
    IoError,
    InvalidParameter,
    EepromFailed,
    OtherError,
};

// Opaque per-open handle; each backend gives it its own meaning. 0 is never a valid handle.
using UsbHandle = std::uintptr_t;

// One backend: real instruments (libftdi1), the instrument emulator, or a scripted test fake.
// Calls on one instrument must not overlap, and none of a backend's calls overlap another:
// they come from one thread at a time because the library's caller serialises its exports
// (the library itself takes no lock around them). A backend shared further (the emulator's
// test API) guards itself.
class UsbBackend {
  public:
    virtual ~UsbBackend() = default;

    // Lists the attached instruments by USB location: copies up to `capacity` locations into
    // `locations` and stores the number attached in `*count` (which may exceed `capacity`).
    virtual UsbStatus ListLocations(std::uint32_t* locations, int capacity, int* count) = 0;
    virtual UsbStatus OpenByLocation(std::uint32_t location, UsbHandle* handle) = 0;
    virtual UsbStatus SetTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t writeMs) = 0;
    // Reads until `count` bytes arrived or the read timeout passed; `*received` is what arrived.
    virtual UsbStatus Read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t count,
                           std::uint32_t* received) = 0;
    virtual UsbStatus Write(UsbHandle handle, const std::uint8_t* data, std::uint32_t count,
                            std::uint32_t* written) = 0;
    virtual UsbStatus Close(UsbHandle handle) = 0;
    // The USB chip's EEPROM, addressed by 16-bit word.
    virtual UsbStatus ReadEE(UsbHandle handle, std::uint32_t word, std::uint16_t* value) = 0;
    virtual UsbStatus WriteEE(UsbHandle handle, std::uint32_t word, std::uint16_t value) = 0;
    virtual UsbStatus EraseEE(UsbHandle handle) = 0;
};

}  // namespace probelink
