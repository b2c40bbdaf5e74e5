// SPDX-License-Identifier: GPL-3.0-or-later
// Capture control: register fields of rate, thresholds and pre-trigger; arm, poll, memory.
#include "CaptureControl.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "Backend.h"
#include "ProtocolConstants.h"

namespace probelink {

namespace {

// Truncates toward zero; values a 64-bit integer cannot hold (or NaN) become 0 rather than
// undefined behaviour.
std::int64_t TruncateToInt64(double value) {
    constexpr double kLimit = 9.0e18;
    if (!(value > -kLimit && value < kLimit)) return 0;
    return static_cast<std::int64_t>(value);
}

int ForceByteAddress(int unit) {
    return kForceByteAddressStride * unit + kForceByteAddressBase;
}

int ForceRegister(int unit) {
    return kUnitRegisterStride * unit + kUnitDataMax;
}

bool WriteRunBit(WireProtocol& wire, RegisterImage& image, bool on) {
    image.SetField(kRegControl, kRunBit, on ? 1 : 0);
    return wire.WriteImageByte(image, kRunByteAddress);
}

void WriteForceBit(WireProtocol& wire, RegisterImage& image, int unit, bool on) {
    image.SetField(ForceRegister(unit), kForceBit, on ? 1 : 0);
    wire.WriteImageByte(image, ForceByteAddress(unit));
}

void StartAndArm(WireProtocol& wire, std::uint32_t waitMs) {
    wire.AcknowledgedCommand(OP_START);
    SleepMs(waitMs);
    wire.AcknowledgedCommand(OP_ARM);
}

}  // namespace

RateSetting ComputeRateSetting(int rate, int compress, int external) {
    const std::uint64_t r = static_cast<std::uint64_t>(rate & kArgumentByteMask);
    RateSetting s;
    if ((external & kArgumentByteMask) != 0) {
        s.selector1 = s.selector2 = r + kExternalSelectorBase;
        s.clockMode = kClockModeNormal;
    } else if ((compress & kArgumentByteMask) != 0) {
        s.selector1 = s.selector2 = r;
        s.clockMode = kClockModeCompressed;
        s.interleaveOrder = 1;
    } else if (r == 0) {
        s.clockMode = kClockModeFastest;
        s.interleaveOrder = 1;
    } else if (r == 1) {
        s.selector1 = 1;
        s.selector2 = 0;
        s.clockMode = kClockModeNormal;
        s.interleaveOrder = 0;
    } else {
        s.selector1 = r + 1;
        s.selector2 = r;
        s.clockMode = kClockModeNormal;
        s.interleaveOrder = 0;
    }
    return s;
}

void ApplyRateSetting(RegisterImage& image, const RateSetting& setting) {
    image.SetField(kRegInstrument, kRateSelector1, setting.selector1);
    image.SetField(kRegInstrument, kRateSelector2, setting.selector2);
    image.SetField(kRegControl, kClockMode, setting.clockMode);
}

std::uint64_t ThresholdCode(float volts) {
    const double code = kThresholdOffset - kThresholdSlope * static_cast<double>(volts);
    return static_cast<std::uint64_t>(TruncateToInt64(code)) & kThresholdA.Max();
}

std::uint64_t PostPairs(int percent) {
    const int p = percent & kArgumentByteMask;
    const std::int64_t n = TruncateToInt64(std::floor((kPercentFull - p) * kPreTriggerScale));
    const std::int64_t pairs = n >= 0 ? n / 2 : -((-n + 1) / 2);  // floor of n / 2
    return static_cast<std::uint64_t>(pairs) & kPostPairs.Max();
}

std::uint32_t FillWaitMs(double prePercent, std::uint32_t periodNs) {
    double wait = (prePercent * kPreTriggerScale + kFillWaitExtraSamples) * periodNs * kNsToMs;
    if (std::isnan(wait)) wait = 0;
    wait = std::floor(wait + kFillWaitExtraMs);
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    if (!(wait > 0)) return 0;
    return wait >= kMax ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(wait);
}

void Arm(WireProtocol& wire, RegisterImage& image, int forceUnit, bool waitForTrigger, bool runAfterArm,
         std::uint32_t periodNs, double prePercent) {
    wire.Bracket(false);  // stays open until the memory is read
    const std::uint32_t waitMs = FillWaitMs(prePercent, periodNs);
    if (!waitForTrigger) {
        WriteRunBit(wire, image, true);
        wire.AcknowledgedCommand(OP_START);
        WriteForceBit(wire, image, forceUnit != 0 ? 1 : 0, true);
        SleepMs(waitMs);
        wire.AcknowledgedCommand(OP_ARM);
        return;
    }
    WriteForceBit(wire, image, 0, false);
    WriteForceBit(wire, image, 1, false);
    if (!runAfterArm) {
        WriteRunBit(wire, image, true);
        StartAndArm(wire, waitMs);
    } else {
        StartAndArm(wire, waitMs);
        WriteRunBit(wire, image, true);
    }
}

int Poll(WireProtocol& wire, std::uint64_t* value, std::int32_t* done) {
    wire.Command(OP_READ_STATUS);
    std::array<std::uint8_t, kStatusReplySize> reply{};
    if (wire.Link().Receive(reply.data(), kStatusReplySize) < kStatusReplySize) return kPollShortReply;
    std::uint64_t levels = 0;
    for (int i = kStatusLevelBytes - 1; i >= 0; --i) {
        levels = (levels << kBitsPerByte) | reply[kStatusLevelsFirst + i];
    }
    *value = levels;
    *done = reply[kStatusDone] == kStatusDoneValue ? 1 : 0;
    return reply[kStatusEcho] == OP_READ_STATUS ? 1 : 0;
}

void UnpackBlock(const std::uint8_t* block, int interleaveOrder, std::uint64_t* first,
                 std::uint64_t* second) {
    std::uint64_t even = 0;
    std::uint64_t odd = 0;
    for (int i = kRegisterBytes - 1; i >= 0; --i) {
        even = (even << kBitsPerByte) | block[2 * i];
        odd = (odd << kBitsPerByte) | block[2 * i + 1];
    }
    *first = interleaveOrder == 1 ? even : odd;
    *second = interleaveOrder == 1 ? odd : even;
}

bool ReadMemory(WireProtocol& wire, RegisterImage& image, int interleaveOrder, std::uint64_t* samples) {
    // An acknowledge that did not come in time may still come, ahead of the memory, and
    // shift every byte of it: the memory is then read (the instrument sends it anyway) but
    // not trusted.
    const bool acknowledged = WriteRunBit(wire, image, false);
    wire.Command(OP_READ_MEMORY);  // no echo: the reply is the memory itself
    std::array<std::uint8_t, kBlockSize> block{};
    bool silent = false;
    for (int b = 0; b < kMemoryBlocks; ++b) {
        // A read that brought nothing waited a whole read timeout: the instrument has stopped
        // sending. Reading on would cost a timeout for every remaining block (hours) and
        // give the same zeros, so the rest of the memory reads as missing at once.
        const std::uint32_t got = silent ? 0 : wire.Link().Receive(block.data(), kBlockSize);
        if (got == 0) silent = true;
        // A short read must not leave the previous block's bytes in these samples.
        std::memset(block.data() + got, 0, kBlockSize - got);
        UnpackBlock(block.data(), interleaveOrder, &samples[2 * b], &samples[2 * b + 1]);
    }
    SleepMs(kReadMemorySettleMs);
    wire.Bracket(true);  // result not evaluated
    return acknowledged && !silent;
}

}  // namespace probelink
