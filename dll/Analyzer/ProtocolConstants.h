// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's wire protocol in named constants: opcodes, frame layout, register map
// and bit fields (each position paired with its width and mask), reply layouts.
#pragma once

#include <cstdint>

#include "ProbeLink.h"

namespace probelink {

// ---- Transport frame of every export
constexpr int kMaxInstruments = PROBELINK_MAX_INSTRUMENTS;
constexpr int kMaxListCalls = 1001;
constexpr std::uint32_t kZeroLocation = 0;
constexpr std::uint32_t kZeroLocationReplacement = 0xFFFF;
constexpr std::uint32_t kReadTimeoutMs = 10000;
constexpr std::uint32_t kWriteTimeoutMs = 0;

// ---- Command frames: opcode, two operands, seven unused bytes sent as 0
constexpr std::uint32_t kFrameSize = 10;
constexpr int kFrameOpcode = 0;
constexpr int kFrameOperand1 = 1;
constexpr int kFrameOperand2 = 2;

constexpr std::uint8_t OP_BRACKET = 0xEE;
constexpr std::uint8_t OP_WRITE_REG = 0xAA;
constexpr std::uint8_t OP_READ_STATUS = 0xBB;
constexpr std::uint8_t OP_READ_MEMORY = 0xCC;
constexpr std::uint8_t OP_START = 0xDD;
constexpr std::uint8_t OP_ARM = 0xF0;

constexpr std::uint8_t BRACKET_OPEN = 0xFF;
constexpr std::uint8_t BRACKET_CLOSE = 0x00;
constexpr std::uint32_t kAckSize = 1;
// A bracket reply may carry one stale byte: then two more are read and the second must echo.
constexpr std::uint32_t kBracketRetrySize = 2;
constexpr int kBracketRetryEchoIndex = 1;

// ---- Register file: 16 registers of 40 bits, five byte addresses each, LSB first
constexpr int kRegisterCount = 16;
constexpr int kRegisterBytes = 5;
constexpr int kRegisterByteAddresses = kRegisterCount * kRegisterBytes;  // 0..79
constexpr int kBitsPerByte = 8;
constexpr std::uint64_t kByteMask = 0xFF;
constexpr std::uint64_t kRegisterMask = (std::uint64_t{1} << 40) - 1;
// Registers 0..6 are trigger unit A, 8..14 unit B; 7 and 15 are instrument-wide.
constexpr int kRegInstrument = 7;
constexpr int kRegControl = 15;
constexpr int kUnitRegisterStride = 8;

// Signals and the 34-bit value fields that hold them.
constexpr int kSignalCount = PROBELINK_SIGNAL_COUNT;
constexpr std::uint64_t kSignalFieldMask = (std::uint64_t{1} << kSignalCount) - 1;

// A bit field inside one register.
struct RegisterField {
    int shift;
    int width;
    constexpr std::uint64_t Mask() const { return ((std::uint64_t{1} << width) - 1) << shift; }
    constexpr std::uint64_t Max() const { return (std::uint64_t{1} << width) - 1; }
};

// Register 7: thresholds, rate selectors, trigger unit enables (bits 34..39 stay 0).
constexpr RegisterField kThresholdA{0, 8};
constexpr RegisterField kThresholdB{8, 8};
constexpr RegisterField kRateSelector1{16, 8};
constexpr RegisterField kRateSelector2{24, 8};
constexpr RegisterField kUnitEnables{32, 8};
constexpr RegisterField kUnitAEnable{32, 1};
constexpr RegisterField kUnitBEnable{33, 1};

// Register 15: pairs recorded after the trigger, clock mode, run bit, combination.
constexpr RegisterField kPostPairs{0, 10};
constexpr RegisterField kClockMode{10, 2};
constexpr RegisterField kRunBit{12, 1};
constexpr RegisterField kCombine{13, 2};
constexpr int kRunByteAddress = 76;  // register 15, bits 8..15

// Trigger unit u owns registers 8u + offset.
constexpr int kUnitRelative = 0;  // relative value; edge signal in bits 34..39
constexpr int kUnitRelMask = 1;   // relative mask; data and duration comparisons
constexpr int kUnitDataMax = 2;   // maximum bus value; force and condition-off bits
constexpr int kUnitDataMin = 3;   // minimum bus value; edge type
constexpr int kUnitDataMask = 4;  // data mask
constexpr int kUnitDurationMax = 5;
constexpr int kUnitDurationMin = 6;

constexpr RegisterField kValueField{0, kSignalCount};
constexpr RegisterField kEdgeSignal{34, 6};
constexpr RegisterField kDataCompare{34, 3};
constexpr RegisterField kDurationCompare{37, 3};
constexpr RegisterField kForceBit{34, 1};
constexpr RegisterField kDataOff{35, 1};
constexpr RegisterField kDurationOff{36, 1};
constexpr RegisterField kRelativeOff{37, 1};
constexpr RegisterField kRelativePosition{38, 2};
constexpr RegisterField kEdgeType{38, 2};
constexpr std::uint64_t kEdgeTypeNone = 3;
// Byte address of unit u's force bit: register 8u + 2, bits 32..39.
constexpr int kForceByteAddressBase = 14;
constexpr int kForceByteAddressStride = 40;

// ---- Sample rate: clock modes and selector offsets
constexpr std::uint64_t kClockModeCompressed = 0;
constexpr std::uint64_t kClockModeFastest = 1;
constexpr std::uint64_t kClockModeNormal = 2;
constexpr std::uint64_t kExternalSelectorBase = 19;  // 19 = ACLK, 20 = BCLK
constexpr int kArgumentByteMask = 0xFF;              // only the low 8 bits of small arguments count

// ---- Threshold code = trunc(kThresholdOffset - kThresholdSlope * volts)
constexpr double kThresholdOffset = 121.84782608695653;
constexpr double kThresholdSlope = 10.869565217391305;

// ---- Pre-trigger: n = trunc((100 - p) * kPreTriggerScale), post = n / 2 mod 1024
constexpr double kPercentFull = 100.0;
constexpr double kPreTriggerScale = 20.48;
constexpr std::uint64_t kSamplesPerPair = 2;

// ---- Arm: fill wait = trunc((pre * 20.48 + 1) * periodNs * 1e-6 + 1) ms
constexpr double kNsToMs = 1e-6;
constexpr double kFillWaitExtraSamples = 1.0;
constexpr double kFillWaitExtraMs = 1.0;

// ---- Status reply: echo, 40-bit live levels (LSB first), done byte (0 = complete)
constexpr std::uint32_t kStatusReplySize = 7;
constexpr int kStatusEcho = 0;
constexpr int kStatusLevelsFirst = 1;
constexpr int kStatusLevelBytes = 5;
constexpr int kStatusDone = 6;
constexpr std::uint8_t kStatusDoneValue = 0;
constexpr int kPollShortReply = 2;

// ---- Capture memory: 1024 blocks of 10 bytes, two interleaved 40-bit sample words each
constexpr int kSampleCount = 2048;
constexpr int kMemoryBlocks = 1024;
constexpr std::uint32_t kBlockSize = 10;
constexpr std::uint32_t kReadMemorySettleMs = 35;

// ---- Trigger combination (low 8 bits of the argument)
constexpr int kCombinationOnlyA = 0;
constexpr int kCombinationOnlyB = 1;
constexpr int kCombinationEither = 2;
constexpr int kCombinationBoth = 3;
constexpr int kEdgeSignalModulus = 64;
constexpr int kEdgeTypeModulus = 4;
constexpr int kCompareModulus = 8;
constexpr int kRelativePositionModulus = 4;

// ---- EEPROM calibration words
constexpr std::uint32_t kCalPresentWord = 0;
constexpr std::uint16_t kCalPresent = 1;
constexpr std::uint16_t kCalAbsentPreset = 2;
constexpr std::uint32_t kCalFirstValueWord = 1;
constexpr int kCalValueCount = 4;
constexpr float kCalWordToVolts = 0.001f;
constexpr float kCalReference = 2.7f;
constexpr float kCalPoint1 = 1.0f;
constexpr float kCalPoint2 = 2.0f;
constexpr float kUncalibratedHigh = 2.0f;
constexpr float kUncalibratedLow = 0.0f;
constexpr std::uint32_t kEepromValueMask = 0xFFFF;

}  // namespace probelink
