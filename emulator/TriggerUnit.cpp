// SPDX-License-Identifier: GPL-3.0-or-later
// Trigger unit registers.
#include "TriggerUnit.h"

namespace emulator {

// Decodes one unit's conditions into a snapshot, so later register writes do not affect the
// returned unit. Unit 1 reads registers 8 to 14, which leaves 7 and 15 to the global and control
// settings.
TriggerUnit TriggerUnit::FromRegisters(const RegisterFile& regs, int unit) {
    const int r = unit * kUnitRegisterStride;
    TriggerUnit u;
    u.edgeSignal = static_cast<int>(regs.Field(r + kUnitRelative, kFieldShift, kSixBits));
    u.edgeType = static_cast<int>(regs.Field(r + kUnitMin, kEdgeTypeShift, kTwoBits));
    u.edgeOn = u.edgeType != kEdgeNone;
    // The register bits for data, duration and relative conditions mean "off", hence the
    // inversion: a cleared register file has all three switched on.
    u.dataOn = !regs.Bit(r + kUnitMax, kDataOffShift);
    u.dataMask = regs.Field(r + kUnitDataMask, 0, kSignalMask);
    u.dataMin = regs.Field(r + kUnitMin, 0, kSignalMask);
    // The 34-bit mask strips the force, condition-off and position bits that share this register
    // with the maximum.
    u.dataMax = regs.Field(r + kUnitMax, 0, kSignalMask);
    u.dataCompare = static_cast<int>(regs.Field(r + kUnitCompare, kFieldShift, kThreeBits));
    u.durationOn = !regs.Bit(r + kUnitMax, kDurationOffShift);
    u.durationMax = regs.Field(r + kUnitDurationMax, 0, kSignalMask);
    u.durationMin = regs.Field(r + kUnitDurationMin, 0, kSignalMask);
    u.durationCompare = static_cast<int>(regs.Field(r + kUnitCompare, kDurationCompareShift, kThreeBits));
    u.relativeOn = !regs.Bit(r + kUnitMax, kRelativeOffShift);
    u.relativeMask = regs.Field(r + kUnitCompare, 0, kSignalMask);
    u.relativeValue = regs.Field(r + kUnitRelative, 0, kSignalMask);
    u.relativePosition = static_cast<int>(regs.Field(r + kUnitMax, kRelativePositionShift, kTwoBits));
    return u;
}

}  // namespace emulator
