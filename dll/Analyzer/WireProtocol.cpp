// SPDX-License-Identifier: GPL-3.0-or-later
// Frames, acknowledges, brackets and the flush.
#include "WireProtocol.h"

#include <array>

#include "ProtocolConstants.h"

namespace probelink {

// Runs the instrument's request and reply exchange over a connection it refers to but does not
// own. Register writes and brackets go out as command frames and are confirmed by an echoed
// opcode, so a reply has to be read before the next exchange to keep the two in step. Flush builds
// on this, turning each changed register into five byte writes.
void WireProtocol::Command(std::uint8_t opcode, std::uint8_t operand1, std::uint8_t operand2) {
    std::array<std::uint8_t, kFrameSize> frame{};
    frame[kFrameOpcode] = opcode;
    frame[kFrameOperand1] = operand1;
    frame[kFrameOperand2] = operand2;
    connection_.Send(frame.data(), kFrameSize);
}

bool WireProtocol::Acknowledged(std::uint8_t opcode) {
    std::uint8_t reply = 0;
    return connection_.Receive(&reply, kAckSize) == kAckSize && reply == opcode;
}

bool WireProtocol::AcknowledgedCommand(std::uint8_t opcode, std::uint8_t operand1, std::uint8_t operand2) {
    Command(opcode, operand1, operand2);
    return Acknowledged(opcode);
}

bool WireProtocol::Bracket(bool close) {
    Command(OP_BRACKET, close ? BRACKET_CLOSE : BRACKET_OPEN);
    std::uint8_t first = 0;
    const bool gotFirst = connection_.Receive(&first, kAckSize) == kAckSize;
    if (gotFirst && first == OP_BRACKET) return true;
    // Reached when the first byte is missing or is no echo. The bytes 01 00 EE therefore pass,
    // with the last one as the echo.
    std::array<std::uint8_t, kBracketRetrySize> more{};
    const std::uint32_t got = connection_.Receive(more.data(), kBracketRetrySize);
    return got == kBracketRetrySize && more[kBracketRetryEchoIndex] == OP_BRACKET;
}

bool WireProtocol::WriteRegisterByte(int address, std::uint8_t value) {
    return AcknowledgedCommand(OP_WRITE_REG, static_cast<std::uint8_t>(address), value);
}

bool WireProtocol::Flush(RegisterImage& image) {
    bool allAcknowledged = true;
    for (int reg = 0; reg < kRegisterCount; ++reg) {
        if (!image.Differs(reg)) continue;
        bool registerAcknowledged = true;
        for (int b = 0; b < kRegisterBytes; ++b) {
            const int address = reg * kRegisterBytes + b;
            // The write stands on the left of && so that it still runs after an earlier byte
            // failed; swapped, the rest of the register would be skipped.
            registerAcknowledged = WriteRegisterByte(address, image.Byte(address)) && registerAcknowledged;
        }
        // A byte the instrument did not acknowledge may not have reached it: the register
        // stays unwritten, so the next flush sends it again.
        if (registerAcknowledged) image.MarkWritten(reg);
        // A failed register lowers the result, but the loop still sends the remaining ones.
        allAcknowledged = allAcknowledged && registerAcknowledged;
    }
    return allAcknowledged;
}

bool WireProtocol::WriteImageByte(const RegisterImage& image, int address) {
    return WriteRegisterByte(address, image.Byte(address));
}

}  // namespace probelink
