// SPDX-License-Identifier: GPL-3.0-or-later
// The per-call frame: one export opens the instrument at a device index, talks to it and
// closes it before returning.
#pragma once

#include <cstdint>

#include "UsbBackend.h"

namespace probelink {

class Connection {
  public:
    // Opens the instrument at `index` of the location table and sets its timeouts. An index
    // outside the table fails without any USB traffic.
    explicit Connection(std::int32_t index);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return open_; }
    // Closes and opens the same instrument again; the configuration exports do this and
    // ignore the outcome (a failed reopen leaves the connection closed).
    bool Reopen();

    // Bytes moved; 0 when the call reports an error or the connection is closed.
    std::uint32_t Send(const std::uint8_t* data, std::uint32_t count);
    std::uint32_t Receive(std::uint8_t* buffer, std::uint32_t count);

    bool ReadEE(std::uint32_t word, std::uint16_t* value);
    bool WriteEE(std::uint32_t word, std::uint16_t value);
    bool EraseEE();

  private:
    bool Open();
    void Close();

    UsbBackend* backend_ = nullptr;
    std::uint32_t location_ = 0;
    UsbHandle handle_ = 0;
    bool open_ = false;
};

}  // namespace probelink
