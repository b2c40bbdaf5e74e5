// SPDX-License-Identifier: GPL-3.0-or-later
// The library's copy of the instrument's 16 registers and of what a flush last sent them.
#pragma once

#include <array>
#include <cstdint>

#include "ProtocolConstants.h"

namespace probelink {

class RegisterImage {
  public:
    // After a search every register differs from its written copy, so the next flush sends all.
    void ResetAfterSearch();

    std::uint64_t Get(int reg) const { return image_[reg]; }
    void Set(int reg, std::uint64_t value) { image_[reg] = value & kRegisterMask; }
    std::uint64_t GetField(int reg, RegisterField field) const;
    void SetField(int reg, RegisterField field, std::uint64_t value);

    // The byte at a register-byte address (0..79), as the instrument stores it.
    std::uint8_t Byte(int address) const;

    bool Differs(int reg) const { return image_[reg] != written_[reg]; }
    void MarkWritten(int reg) { written_[reg] = image_[reg]; }

  private:
    std::array<std::uint64_t, kRegisterCount> image_{};
    std::array<std::uint64_t, kRegisterCount> written_{};
};

}  // namespace probelink
