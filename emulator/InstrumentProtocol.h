// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's side of the USB command protocol: frame layout, opcodes, register map.
#pragma once

#include <cstdint>

namespace emulator {

// Every command arrives as one frame of this many bytes: opcode, two operands, padding.
inline constexpr std::uint32_t kFrameSize = 10;
inline constexpr std::uint32_t kFrameOpcode = 0;
inline constexpr std::uint32_t kFrameOperand1 = 1;
inline constexpr std::uint32_t kFrameOperand2 = 2;

inline constexpr std::uint8_t kOpBracket = 0xEE;
inline constexpr std::uint8_t kOpWriteRegister = 0xAA;
inline constexpr std::uint8_t kOpReadStatus = 0xBB;
inline constexpr std::uint8_t kOpReadMemory = 0xCC;
inline constexpr std::uint8_t kOpStart = 0xDD;
inline constexpr std::uint8_t kOpArm = 0xF0;

inline constexpr std::uint8_t kBracketOpen = 0xFF;
inline constexpr std::uint8_t kBracketClose = 0x00;

// Status reply: echo, five bytes of live levels (least significant first), done byte.
inline constexpr std::uint32_t kStatusReplySize = 7;
inline constexpr std::uint32_t kStatusLevelBytes = 5;
inline constexpr std::uint8_t kStatusDone = 0x00;
inline constexpr std::uint8_t kStatusBusy = 0x01;

// Capture memory: 2048 words of 40 bits, sent as 1024 blocks of 10 bytes, two words interleaved.
inline constexpr int kMemoryWords = 2048;
inline constexpr int kMemoryPairs = kMemoryWords / 2;
inline constexpr int kBlockSize = 10;
inline constexpr int kWordBytes = 5;
inline constexpr std::uint32_t kMemoryBytes = kMemoryPairs * kBlockSize;

// Register file: 16 registers of 40 bits, written one byte at a time at addresses 0-79.
inline constexpr int kRegisterCount = 16;
inline constexpr int kRegisterBytes = 5;
inline constexpr int kRegisterAddressCount = kRegisterCount * kRegisterBytes;
inline constexpr std::uint64_t kRegisterMask = (std::uint64_t{1} << 40) - 1;

inline constexpr int kSignalCount = 34;
inline constexpr std::uint64_t kSignalMask = (std::uint64_t{1} << kSignalCount) - 1;

// Register 7: thresholds, rate selectors, unit enables.
inline constexpr int kRegGlobal = 7;
inline constexpr int kThresholdAShift = 0;
inline constexpr int kThresholdBShift = 8;
inline constexpr int kSelector1Shift = 16;
inline constexpr int kSelector2Shift = 24;
inline constexpr std::uint64_t kByteMask = 0xFF;
inline constexpr int kUnitActiveShift = 32;  // bit 32 unit A, bit 33 unit B

// Register 15: post-trigger pairs, clock mode, run bit, combination.
inline constexpr int kRegControl = 15;
inline constexpr std::uint64_t kPostMask = 0x3FF;
inline constexpr int kClockModeShift = 10;
inline constexpr std::uint64_t kClockModeMask = 0x3;
inline constexpr int kRunShift = 12;
inline constexpr int kCombineShift = 13;
inline constexpr std::uint64_t kCombineMask = 0x3;

inline constexpr int kClockModeCompressed = 0;
inline constexpr int kClockModeFastest = 1;
inline constexpr int kClockModeNormal = 2;
inline constexpr int kExternalSelectorBase = 19;  // selectors 19 (ACLK) and 20 (BCLK)

// Trigger unit u owns registers 8u .. 8u + 6.
inline constexpr int kUnitRegisterStride = 8;
inline constexpr int kUnitRelative = 0;  // bits 0-33 relative value, 34-39 edge signal
inline constexpr int kUnitCompare = 1;   // bits 0-33 relative mask, 34-36 data cmp, 37-39 duration cmp
inline constexpr int kUnitMax = 2;       // bits 0-33 max, 34 force, 35-37 condition off, 38-39 rel. pos.
inline constexpr int kUnitMin = 3;       // bits 0-33 min, 38-39 edge type
inline constexpr int kUnitDataMask = 4;
inline constexpr int kUnitDurationMax = 5;
inline constexpr int kUnitDurationMin = 6;
inline constexpr int kFieldShift = 34;  // start of the upper fields of a unit register
inline constexpr std::uint64_t kSixBits = 0x3F;
inline constexpr std::uint64_t kThreeBits = 0x7;
inline constexpr std::uint64_t kTwoBits = 0x3;
inline constexpr int kDurationCompareShift = 37;
inline constexpr int kForceShift = 34;
inline constexpr int kDataOffShift = 35;
inline constexpr int kDurationOffShift = 36;
inline constexpr int kRelativeOffShift = 37;
inline constexpr int kRelativePositionShift = 38;
inline constexpr int kEdgeTypeShift = 38;

// Byte addresses written directly during a capture.
inline constexpr int kRunBitAddress = kRegControl * kRegisterBytes + 1;
inline constexpr int kForceByteAddressA = 14;
inline constexpr int kForceByteAddressB = 54;

// EEPROM of the USB chip, in 16-bit words.
inline constexpr std::uint32_t kEepromWords = 128;
inline constexpr std::uint16_t kEepromErased = 0xFFFF;

}  // namespace emulator
