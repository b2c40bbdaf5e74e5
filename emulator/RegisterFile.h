// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's 16 registers of 40 bits, written byte by byte at addresses 0-79.
#pragma once

#include <array>
#include <cstdint>

#include "InstrumentProtocol.h"

namespace emulator {

class RegisterFile {
  public:
    using Values = std::array<std::uint64_t, kRegisterCount>;

    // Stores one byte; the caller has checked address < kRegisterAddressCount.
    void WriteByte(int address, std::uint8_t value);
    const Values& All() const { return regs_; }
    void Clear() { regs_.fill(0); }

    // Bits [shift, shift + width) of a register.
    std::uint64_t Field(int reg, int shift, std::uint64_t mask) const { return (regs_[reg] >> shift) & mask; }
    bool Bit(int reg, int shift) const { return Field(reg, shift, 1) != 0; }

    int ThresholdCode(int level) const;
    int Selector1() const { return static_cast<int>(Field(kRegGlobal, kSelector1Shift, kByteMask)); }
    int Selector2() const { return static_cast<int>(Field(kRegGlobal, kSelector2Shift, kByteMask)); }
    int ClockMode() const { return static_cast<int>(Field(kRegControl, kClockModeShift, kClockModeMask)); }
    int Post() const { return static_cast<int>(Field(kRegControl, 0, kPostMask)); }
    bool RunBit() const { return Bit(kRegControl, kRunShift); }
    bool CombineBoth() const { return Field(kRegControl, kCombineShift, kCombineMask) != 0; }
    bool UnitActive(int unit) const { return Bit(kRegGlobal, kUnitActiveShift + unit); }
    bool ForceBit(int unit) const;

  private:
    Values regs_{};
};

}  // namespace emulator
