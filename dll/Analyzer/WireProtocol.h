// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's command protocol over one open connection: 10-byte frames, acknowledges,
// the configuration bracket, register byte writes and the flush of the register image.
#pragma once

#include <cstdint>

#include "Connection.h"
#include "RegisterImage.h"

namespace probelink {

class WireProtocol {
  public:
    explicit WireProtocol(Connection& connection) : connection_(connection) {}

    // Sends one frame: opcode, two operands, seven zero bytes.
    void Command(std::uint8_t opcode, std::uint8_t operand1 = 0, std::uint8_t operand2 = 0);
    // Reads the one-byte acknowledge; true when it echoes `opcode`.
    bool Acknowledged(std::uint8_t opcode);
    // Command followed by its acknowledge.
    bool AcknowledgedCommand(std::uint8_t opcode, std::uint8_t operand1 = 0, std::uint8_t operand2 = 0);

    // Opens (close = false) or closes the configuration bracket; tolerates one stale byte.
    bool Bracket(bool close);
    bool WriteRegisterByte(int address, std::uint8_t value);
    // Sends every register whose image differs from its written copy, byte by byte, and
    // records as written each register whose five bytes were all acknowledged. True when all
    // were acknowledged.
    bool Flush(RegisterImage& image);
    // Writes one register byte with its image value outside a flush; the written copy is
    // left alone, so the next flush sends that register again.
    bool WriteImageByte(const RegisterImage& image, int address);

    // The status reply and memory dump are read by their callers through the connection.
    Connection& Link() { return connection_; }

  private:
    Connection& connection_;
};

}  // namespace probelink
