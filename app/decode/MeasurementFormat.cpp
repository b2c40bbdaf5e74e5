// SPDX-License-Identifier: GPL-3.0-or-later
// Time and frequency texts and the transition counter used by measurements and the ruler.
#include "decode/MeasurementFormat.h"

#include <algorithm>
#include <cmath>

#include "base/CaptureBuffer.h"
#include "base/NumberText.h"

namespace {

// Turns seconds and hertz into short texts whose unit follows the magnitude, and counts a signal's
// level changes between two sample positions. Both formatters print through one small helper,
// while the counter steps through the capture's runs instead of its samples.
constexpr double kMicro = 1e-6;
constexpr double kMilli = 1e-3;
constexpr double kToNano = 1e9;
constexpr double kToMicro = 1e6;
constexpr double kToMilli = 1e3;
constexpr int64_t kKilo = 1000;
constexpr int64_t kMega = 1000000;
constexpr int64_t kGiga = 1000000000;

constexpr int kDecimals = 2;

// "%.2f" of the value followed by its unit, in the C locale's form whatever the user's.
std::string Fixed(double value, const char* unit) {
    return shell::FormatFixed(value, kDecimals) + unit;
}

}  // namespace

std::string FormatTime(double t) {
    const double size = std::fabs(t);
    std::string text;
    if (size < kMicro)
        text = Fixed(t * kToNano, "ns");
    else if (size < kMilli)
        text = Fixed(t * kToMicro, "us");
    else if (size < 1)
        text = Fixed(t * kToMilli, "ms");
    else
        text = Fixed(t, "s");
    return t >= 0 ? "+" + text : text;
}

std::string FormatFrequency(int32_t f) {
    const int64_t size = std::llabs(static_cast<int64_t>(f));
    if (size < kKilo) return std::to_string(f) + "Hz";
    if (size < kMega) return Fixed(f * 0.001, "KHz");
    if (size < kGiga) return Fixed(f * 1e-6, "MHz");
    return Fixed(f * 1e-9, "GHz");
}

int32_t CountTransitions(const CaptureBuffer& capture, int64_t a, int64_t b, int signal) {
    const int64_t lo = std::max<int64_t>(std::min(a, b), 0);
    // Last k counted: the pair (k, k + 1) must lie below hi and inside the capture.
    const int64_t lastK = std::min(std::max(a, b), capture.SampleCount()) - 2;
    // No pair is left, as with a = 3 and b = 4, where lastK is 2.
    if (lastK < lo) return 0;
    int32_t count = 0;
    int run = capture.RunOfSample(lo);
    bool level = capture.TestSignal(capture.RunAt(run).position, signal);
    for (++run; run < capture.RunCount(); ++run) {
        const CaptureRun r = capture.RunAt(run);
        // A change at firstSample belongs to the pair starting one sample earlier. With a = 0, b =
        // 10 and a longer capture, lastK is 8: a run starting at 9 counts, one at 10 ends the
        // walk.
        if (r.firstSample > lastK + 1) break;
        const bool next = capture.TestSignal(r.position, signal);
        if (next != level) ++count;
        level = next;
    }
    return a > b ? -count : count;
}
