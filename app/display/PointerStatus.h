// SPDX-License-Identifier: GPL-3.0-or-later
// What the pointer reads in the wave area: its time from T (or sample number), and over a
// signal row that signal's pulse, period and frequency there.
#pragma once

#include <string>

#include "decode/PointerReadout.h"

namespace display {

// Language text ids of the readout's words (ReadoutWords; the built-in English texts are
// its defaults).
constexpr int kTextReadoutLow = 30901;
constexpr int kTextReadoutHigh = 30902;
constexpr int kTextReadoutPeriod = 30903;
constexpr int kTextReadoutSamples = 30904;
constexpr int kTextReadoutSample = 30905;

class WaveformLayout;

// Empty outside the wave area or without a capture; over a bus row also the bus's value
// there. The layout's capture is the one drawn; samplePeriod 0 means an external clock.
std::string PointerStatusText(const WaveformLayout& layout, int x, int y, double samplePeriod,
                              const ReadoutWords& words = {});

// The signal whose row (a signal row or a bus's member row) holds y, or -1.
int SignalRowAt(const WaveformLayout& layout, int y);

}  // namespace display
