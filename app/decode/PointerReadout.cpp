// SPDX-License-Identifier: GPL-3.0-or-later
// The pulse under the pointer, walked run by run.
#include "decode/PointerReadout.h"

#include <cmath>
#include <limits>

#include "base/CaptureBuffer.h"
#include "base/SignalTable.h"
#include "decode/MeasurementFormat.h"

namespace {

// Finds the pulse around a sample by stepping from run to run, then words it for display.
// ReadPulseAt starts at the run holding the sample and lets NextChange search outwards for the
// edges, which RunEnd and the runs' first samples turn into sample numbers. PulseReadoutText
// formats that result through Amount, while PointerTimeText needs only the sample and the trigger.
int RunLevel(const CaptureBuffer& c, int run, int signal) {
    return c.TestSignal(c.RunAt(run).position, signal) ? 1 : 0;
}

// The first run after `run` (direction +1) or before it (−1) whose level differs from
// `level`, or −1 past the capture's runs.
int NextChange(const CaptureBuffer& c, int run, int direction, int level, int signal) {
    const int runs = c.RunCount();
    for (int k = run + direction; k >= 0 && k < runs; k += direction) {
        // A run starting at or past the sample count lies outside the capture, so the search ends
        // as if there were no change.
        if (c.RunAt(k).firstSample >= c.SampleCount()) return -1;
        if (RunLevel(c, k, signal) != level) return k;
    }
    return -1;
}

int64_t RunEnd(const CaptureBuffer& c, int run) {
    const CaptureRun r = c.RunAt(run);
    return r.firstSample + r.length;
}

std::string Amount(int64_t samples, double samplePeriod, const ReadoutWords& words) {
    if (samplePeriod <= 0.0) return std::to_string(samples) + " " + words.samples;
    std::string t = FormatTime(static_cast<double>(samples) * samplePeriod);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    return t;
}

}  // namespace

PulseReadout ReadPulseAt(const CaptureBuffer& capture, int signal, int64_t sample) {
    PulseReadout r;
    const int run = capture.RunOfSample(sample);
    if (signal < 0 || signal >= kSignalCount || run < 0) return r;
    r.valid = true;
    r.level = RunLevel(capture, run, signal);

    const int before = NextChange(capture, run, -1, r.level, signal);
    const int after = NextChange(capture, run, +1, r.level, signal);
    r.startOpen = before < 0;
    r.endOpen = after < 0;
    // Neighbouring runs can hold the same level of this signal, so the pulse starts where the last
    // differing run ends, not where the pointer's run starts.
    r.pulseStart = r.startOpen ? 0 : RunEnd(capture, before);
    r.pulseEnd = r.endOpen ? capture.SampleCount() : capture.RunAt(after).firstSample;

    // One edge to the next of the same direction, nearest the pointer first: this pulse and
    // the one after it, the one before it and this one, the two after it, the two before it.
    const int level2 = 1 - r.level;
    // The run at `after` has the opposite level, so the next change from it returns to the
    // pointer's level. The same holds backwards from `before`.
    const int a2 = after >= 0 ? NextChange(capture, after, +1, level2, signal) : -1;
    const int p2 = before >= 0 ? NextChange(capture, before, -1, level2, signal) : -1;
    const int a3 = a2 >= 0 ? NextChange(capture, a2, +1, r.level, signal) : -1;
    auto take = [&r](int64_t from, int64_t to) {
        r.hasPeriod = true;
        r.period = to - from;
    };
    // With a high pulse over samples 100 to 149 and the next rise at 200, the period is 200 - 100
    // = 100. If no later rise exists but the signal fell at 50, the second case gives 150 - 50 =
    // 100.
    if (before >= 0 && a2 >= 0)
        take(r.pulseStart, capture.RunAt(a2).firstSample);
    else if (p2 >= 0 && after >= 0)
        take(RunEnd(capture, p2), r.pulseEnd);
    else if (a3 >= 0)
        take(r.pulseEnd, capture.RunAt(a3).firstSample);
    else if (const int p3 = p2 >= 0 ? NextChange(capture, p2, -1, r.level, signal) : -1; p3 >= 0)
        take(RunEnd(capture, p3), r.pulseStart);
    return r;
}

std::string PulseReadoutText(const PulseReadout& r, double samplePeriod, const ReadoutWords& words) {
    if (!r.valid) return {};
    std::string text = (r.level ? words.high : words.low) + " ";
    if (r.startOpen || r.endOpen) text += "\xE2\x89\xA5 ";  // ≥: the capture cuts the pulse
    text += Amount(r.pulseEnd - r.pulseStart, samplePeriod, words);
    if (r.hasPeriod) {
        text += "  " + words.period + " " + Amount(r.period, samplePeriod, words);
        if (samplePeriod > 0.0) {
            // The period can't be zero here, because its two edges are different samples.
            const double hz = 1.0 / (static_cast<double>(r.period) * samplePeriod);
            // The test keeps the cast within 32 bits; a higher frequency is left out of the text.
            // Rounding matters near a unit's limit: 999999.9999 cut to 999999 would read
            // "1000.00KHz" instead of "1.00MHz".
            if (hz <= static_cast<double>(std::numeric_limits<int32_t>::max()))
                text += "  " + FormatFrequency(static_cast<int32_t>(std::lround(hz)));
        }
    }
    return text;
}

std::string PointerTimeText(int64_t sample, int64_t triggerSample, double samplePeriod,
                            const ReadoutWords& words) {
    if (samplePeriod <= 0.0) return words.sample + " " + std::to_string(sample);
    // FormatTime supplies the sign, so samples before the trigger read "T-" and the trigger itself
    // "T+".
    return "T" + FormatTime(static_cast<double>(sample - triggerSample) * samplePeriod);
}
