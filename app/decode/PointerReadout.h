// SPDX-License-Identifier: GPL-3.0-or-later
// What the pointer reads over a signal row: the pulse under it, and the signal's period and
// frequency there, from the surrounding edges.
#pragma once

#include <cstdint>
#include <string>

class CaptureBuffer;

struct PulseReadout {
    bool valid = false;      // the signal exists and the sample lies in the capture
    int level = 0;           // 1 high, 0 low
    int64_t pulseStart = 0;  // first sample of the pulse under the pointer
    int64_t pulseEnd = 0;    // one past its last sample
    bool startOpen = false;  // the pulse began before the capture: its width is at least that
    bool endOpen = false;    // it lasts past the capture's end
    bool hasPeriod = false;
    int64_t period = 0;  // samples from one edge to the next edge of the same direction
};

// The runs are walked from the one under the pointer outwards to the nearest level changes,
// at most three on either side: the cost is the runs walked, never their length, so a
// compressed run of 10^9 samples costs one step.
PulseReadout ReadPulseAt(const CaptureBuffer& capture, int signal, int64_t sample);

// The readout's words in the language chosen; English unless the caller has them in another.
struct ReadoutWords {
    std::string low = "low";
    std::string high = "high";
    std::string period = "period";
    std::string samples = "samples";  // after a count of samples
    std::string sample = "Sample";    // before a sample number
};

// The pulse text: "high 500.00ns  period 1.00us  1.00MHz" (the width prefixed "≥ " when the
// capture cuts the pulse); samples instead of times when samplePeriod is 0 (external clock).
std::string PulseReadoutText(const PulseReadout& r, double samplePeriod, const ReadoutWords& words = {});

// The pointer's time from T, "T+1.25us", or its sample number, "Sample 1234", when
// samplePeriod is 0 (external clock: samples are counted, not timed).
std::string PointerTimeText(int64_t sample, int64_t triggerSample, double samplePeriod,
                            const ReadoutWords& words = {});
