// SPDX-License-Identifier: GPL-3.0-or-later
// The C exports: each runs the per-call frame (open, one protocol step, close) and hands
// the work to the protocol code.
#include "ProbeLink.h"

#include <array>

#include "Backend.h"
#include "Calibration.h"
#include "CaptureControl.h"
#include "ConfigurationTransaction.h"
#include "Connection.h"
#include "InstrumentSearch.h"
#include "LibraryState.h"
#include "ProtocolConstants.h"
#include "TriggerProgram.h"
#include "WireProtocol.h"

using namespace probelink;

namespace {

// Implements the exported calls on top of one shared State(). Exports that change settings pass
// RunConfiguration a callback that edits the register image; the others hold a local Connection
// for the length of the call. SearchLA has to run first, since an index refers to the table it
// fills. The interleave order stored by LASetSampleRate is later used by LATrigLast to read the
// sample memory, so these calls depend on each other through the state.
constexpr std::int32_t kSuccess = 1;
constexpr std::int32_t kFailure = 0;
constexpr int kWordBits = 64;

std::int32_t Result(bool ok) {
    return ok ? kSuccess : kFailure;
}

// The connection lasts only for this call, so success means the instrument could be opened just
// now and reserves nothing for later calls.
std::int32_t ProbeOpen(std::int32_t index) {
    Connection connection(index);
    return Result(connection.IsOpen());
}

}  // namespace

extern "C" {

// Returns success even when no instrument was found, so the caller must look at the count. Either
// pointer may be null, and entries of locations beyond the count are not written.
std::int32_t SearchLA(std::int32_t* count, std::uint32_t* locations) {
    LibraryState& state = State();
    SearchInstruments(ActiveBackend(), state);
    if (locations) {
        for (int i = 0; i < state.count; ++i) locations[i] = state.locations[i];
    }
    if (count) *count = state.count;
    return kSuccess;
}

std::int32_t LACheck(std::int32_t index) {
    return ProbeOpen(index);
}

std::int32_t Test(std::int32_t index) {
    return ProbeOpen(index);
}

std::int32_t LASetSampleRate(std::int32_t index, std::int32_t rate, std::int32_t compress,
                             std::int32_t external) {
    const RateSetting setting = ComputeRateSetting(rate, compress, external);
    return Result(RunConfiguration(index, [&](RegisterImage& image) {
        ApplyRateSetting(image, setting);
        // A negative order means the setting has no say in it, and the stored one stays in force.
        if (setting.interleaveOrder >= 0) State().interleaveOrder = setting.interleaveOrder;
    }));
}

// Both codes are fields of the same register, so one transaction changes them together.
std::int32_t LASetThresholdVolt(std::int32_t index, float voltsA, float voltsB) {
    return Result(RunConfiguration(index, [&](RegisterImage& image) {
        image.SetField(kRegInstrument, kThresholdA, ThresholdCode(voltsA));
        image.SetField(kRegInstrument, kThresholdB, ThresholdCode(voltsB));
    }));
}

std::uint64_t LASetPreTrigger(std::int32_t index, std::int32_t percent) {
    const bool ok = RunConfiguration(
        index, [&](RegisterImage& image) { image.SetField(kRegControl, kPostPairs, PostPairs(percent)); });
    // The value is taken from the register image in memory after the transaction, not read back
    // from the instrument.
    return ok ? State().image.Get(kRegControl) : 0;
}

std::int32_t LATrigPre(std::int32_t index, std::int32_t forceUnit, std::int32_t waitForTrigger,
                       std::int32_t runAfterArm, std::uint32_t periodNs, double prePercent) {
    Connection connection(index);
    if (!connection.IsOpen()) return kFailure;
    WireProtocol wire(connection);
    Arm(wire, State().image, forceUnit, waitForTrigger != 0, runAfterArm != 0, periodNs, prePercent);
    // Success says that the connection opened and the arming step was run, not that a trigger has
    // occurred; LAReadLogic polls for that.
    return kSuccess;
}

std::int32_t LAReadLogic(std::int32_t index, std::uint64_t* value, std::int32_t* done) {
    Connection connection(index);
    if (!connection.IsOpen()) return kFailure;
    WireProtocol wire(connection);
    std::uint64_t levels = 0;
    std::int32_t complete = 0;
    const int result = Poll(wire, &levels, &complete);
    // A wrong echo returns 0 but still stores both outputs, whereas an unopened connection returns
    // 0 and stores nothing. The return value alone does not tell these apart.
    if (result != kPollShortReply) {
        if (value) *value = levels;
        if (done) *done = complete;
    }
    return result;
}

std::int32_t LATrigLast(std::int32_t index, std::uint64_t* samples) {
    Connection connection(index);
    if (!connection.IsOpen()) return kFailure;
    WireProtocol wire(connection);
    std::array<std::uint64_t, kSampleCount> words{};
    // A memory that did not arrive, or may be shifted, leaves the caller's words as they were.
    if (!ReadMemory(wire, State().image, State().interleaveOrder, words.data())) return kFailure;
    if (samples) {
        for (int i = 0; i < kSampleCount; ++i) samples[i] = words[i];
    }
    return kSuccess;
}

// Extracts one signal as a byte of 0 or 1 per sample: for the sample 0x0A, bit 3 gives 1 and bit 2
// gives 0.
void LAGetLevel(const std::uint64_t* samples, std::uint32_t count, std::uint8_t* levels, std::int32_t bit) {
    if (!samples || !levels) return;
    // Shifting a 64-bit word by a negative amount or by 64 and more is undefined, so such a bit
    // number yields zeros for the whole output instead.
    const bool valid = bit >= 0 && bit < kWordBits;
    for (std::uint32_t i = 0; i < count; ++i) levels[i] = valid && ((samples[i] >> bit) & 1) ? 1 : 0;
}

std::int32_t LASetTrigger(std::int32_t index, std::int32_t combination, const TriggerSetting* triggerA,
                          const TriggerSetting* triggerB, std::int32_t rateIndex) {
    const TriggerCombination units = DecodeCombination(combination);
    // Only a unit that the combination uses needs a setting, so the other pointer may be null. The
    // test comes before the transaction, so a refused call changes no register.
    if ((units.unitA && !triggerA) || (units.unitB && !triggerB)) return kFailure;
    return Result(RunConfiguration(
        index, [&](RegisterImage& image) { ApplyTrigger(image, units, triggerA, triggerB, rateIndex); }));
}

// Reads into a local first, so a failed read leaves the caller's value as it was; LAXiuZheng
// relies on this for its preset.
std::int32_t LAReadEE(std::int32_t index, std::int32_t word, std::uint16_t* value) {
    Connection connection(index);
    std::uint16_t read = 0;
    if (!connection.ReadEE(static_cast<std::uint32_t>(word), &read)) return kFailure;
    if (value) *value = read;
    return kSuccess;
}

std::int32_t LAWriteEE(std::int32_t index, std::int32_t word, std::int32_t value) {
    Connection connection(index);
    // The conversion to unsigned comes before the mask so that a negative value is cut by its bit
    // pattern: -1 is 0xFFFFFFFF at that point.
    const auto low = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & kEepromValueMask);
    return Result(connection.WriteEE(static_cast<std::uint32_t>(word), low));
}

std::int32_t LAEraseEE(std::int32_t index) {
    Connection connection(index);
    return Result(connection.EraseEE());
}

// Corrects a threshold voltage with the calibration words in the EEPROM. Each word is fetched by
// its own LAReadEE call, with its own connection.
float LAXiuZheng(std::int32_t index, float volts, std::int32_t level) {
    // Must be set beforehand, because a failed read leaves it unchanged and it is compared below
    // either way.
    std::uint16_t present = kCalAbsentPreset;
    LAReadEE(index, kCalPresentWord, &present);
    std::array<std::uint16_t, kCalValueCount> words{};
    for (int k = 0; k < kCalValueCount; ++k) LAReadEE(index, kCalFirstValueWord + k, &words[k]);
    // These defaults stand unless the presence word equals kCalPresent; the order is high, low,
    // high, low, and the stored words replace them position by position.
    float calibration[kCalValueCount] = {kUncalibratedHigh, kUncalibratedLow, kUncalibratedHigh,
                                         kUncalibratedLow};
    if (present == kCalPresent) {
        for (int k = 0; k < kCalValueCount; ++k) calibration[k] = words[k] * kCalWordToVolts;
    }
    return CorrectedRawSetting(calibration, kCalReference, kCalPoint1, kCalPoint2, volts, level);
}

}  // extern "C"
