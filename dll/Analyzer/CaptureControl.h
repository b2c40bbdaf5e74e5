// SPDX-License-Identifier: GPL-3.0-or-later
// Sample rate, thresholds, pre-trigger, and one capture: arm, poll, read and unpack memory.
#pragma once

#include <cstdint>

#include "RegisterImage.h"
#include "WireProtocol.h"

namespace probelink {

// What LASetSampleRate programs; interleaveOrder < 0 leaves the flag as it was.
struct RateSetting {
    std::uint64_t selector1 = 0;
    std::uint64_t selector2 = 0;
    std::uint64_t clockMode = 0;
    int interleaveOrder = -1;
};
RateSetting ComputeRateSetting(int rate, int compress, int external);
void ApplyRateSetting(RegisterImage& image, const RateSetting& setting);

// The 8-bit threshold code of a raw threshold setting.
std::uint64_t ThresholdCode(float volts);
// Pairs recorded after the trigger for a pre-trigger percentage.
std::uint64_t PostPairs(int percent);
// The arm's wait for the pre-trigger part to fill, in milliseconds.
std::uint32_t FillWaitMs(double prePercent, std::uint32_t periodNs);

// Arms the instrument (the bracket stays open until ReadMemory).
void Arm(WireProtocol& wire, RegisterImage& image, int forceUnit, bool waitForTrigger, bool runAfterArm,
         std::uint32_t periodNs, double prePercent);

// The status poll; 0/1/2 as LAReadLogic returns them (2: short reply, outputs untouched).
int Poll(WireProtocol& wire, std::uint64_t* value, std::int32_t* done);

// Reads the 1024 memory blocks into 2048 sample words and closes the bracket. False when a
// block brought no byte at all (the memory did not arrive) or when the run bit's
// acknowledge before it failed (a late one would shift the memory), whatever the words
// now hold.
bool ReadMemory(WireProtocol& wire, RegisterImage& image, int interleaveOrder, std::uint64_t* samples);
// Unpacks one 10-byte block into the two sample words it carries.
void UnpackBlock(const std::uint8_t* block, int interleaveOrder, std::uint64_t* first, std::uint64_t* second);

}  // namespace probelink
