// SPDX-License-Identifier: GPL-3.0-or-later
// What the pointer reads in the wave area: its time from T (or sample number), and over a
// signal row that signal's pulse, period and frequency there.
#pragma once

#include <string>

namespace display {

class WaveformLayout;

// Empty outside the wave area or without a capture; over a bus row also the bus's value
// there. The layout's capture is the one drawn; samplePeriod 0 means an external clock.
std::string PointerStatusText(const WaveformLayout& layout, int x, int y, double samplePeriod);

// The signal whose row (a signal row or a bus's member row) holds y, or -1.
int SignalRowAt(const WaveformLayout& layout, int y);

}  // namespace display
