// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's register file.
#include "RegisterFile.h"

namespace emulator {

void RegisterFile::WriteByte(int address, std::uint8_t value) {
    // Byte 0 is the least significant. Address 76 gives register 15 and shift 8, so it replaces
    // bits 8-15 and leaves the other bytes of the register as they were.
    const int reg = address / kRegisterBytes;
    const int shift = (address % kRegisterBytes) * 8;
    regs_[reg] = (regs_[reg] & ~(kByteMask << shift)) | (std::uint64_t{value} << shift);
}

int RegisterFile::ThresholdCode(int level) const {
    return static_cast<int>(Field(kRegGlobal, level == 0 ? kThresholdAShift : kThresholdBShift, kByteMask));
}

bool RegisterFile::ForceBit(int unit) const {
    return Bit(unit * kUnitRegisterStride + kUnitMax, kForceShift);
}

}  // namespace emulator
