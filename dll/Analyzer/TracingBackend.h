// SPDX-License-Identifier: GPL-3.0-or-later
// A backend wrapper that appends one line per USB operation to the PROBELINK_TRACE file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "UsbBackend.h"

namespace probelink {

class TracingBackend : public UsbBackend {
  public:
    // Appends to `path` when it is a regular file or new (it is created then). A path that
    // cannot be opened or is no regular file (a FIFO, a device, a folder) is reported on
    // standard error, never waited on, and the operations pass through untraced.
    TracingBackend(std::unique_ptr<UsbBackend> inner, const std::string& path);
    ~TracingBackend() override;
    TracingBackend(const TracingBackend&) = delete;
    TracingBackend& operator=(const TracingBackend&) = delete;

    UsbStatus ListLocations(std::uint32_t* locations, int capacity, int* count) override;
    UsbStatus OpenByLocation(std::uint32_t location, UsbHandle* handle) override;
    UsbStatus SetTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t writeMs) override;
    UsbStatus Read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t count,
                   std::uint32_t* received) override;
    UsbStatus Write(UsbHandle handle, const std::uint8_t* data, std::uint32_t count,
                    std::uint32_t* written) override;
    UsbStatus Close(UsbHandle handle) override;
    UsbStatus ReadEE(UsbHandle handle, std::uint32_t word, std::uint16_t* value) override;
    UsbStatus WriteEE(UsbHandle handle, std::uint32_t word, std::uint16_t value) override;
    UsbStatus EraseEE(UsbHandle handle) override;

  private:
    void Line(const std::string& text);

    std::unique_ptr<UsbBackend> inner_;
    std::FILE* file_ = nullptr;
};

// "bb 01 02": bytes as two lower-case hex digits separated by single spaces.
std::string HexBytes(const std::uint8_t* data, std::uint32_t count);

}  // namespace probelink
