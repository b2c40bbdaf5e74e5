// SPDX-License-Identifier: GPL-3.0-or-later
// RS232 decoding: a scan for idle-to-start transitions, a parity pre-check, then the frame.
#include "decode/RS232Decode.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "decode/AnnotationText.h"
#include "decode/EntryLevels.h"

namespace {

const char* const kStartText = kRS232StartText;
const char* const kParityText = kRS232ParityText;
const char* const kParityErrorText = kRS232ParityErrorText;
const char* const kStopText = kRS232StopText;

// Nearest sample, a tie going to the earlier one: a bit one sample long is read from its
// own sample, not from the next bit's. A position within rounding error of a tie (9 bits of
// 104.1666… samples) counts as one.
constexpr double kTieSlack = 1e-9;
std::int64_t NearestSample(double x) {
    return static_cast<std::int64_t>(std::ceil(x - 0.5 - kTieSlack));
}

}  // namespace

std::int64_t RS232SamplesPerBit(double samplePeriod, int baud) {
    const double quotient = 1.0 / (samplePeriod * static_cast<double>(baud));
    if (!(quotient >= 0.0) || quotient >= static_cast<double>(kRS232NoFrameFits)) return kRS232NoFrameFits;
    return static_cast<std::int64_t>(quotient);
}

int RS232FrameBits(const CRS232Decoder& settings) {
    return 1 + settings.DataBits() + settings.StopBits() + (settings.parity != kParityNone ? 1 : 0);
}

double RS232BitTime(double samplePeriod, int baud) {
    if (RS232SamplesPerBit(samplePeriod, baud) == kRS232NoFrameFits)
        return static_cast<double>(kRS232NoFrameFits);
    return 1.0 / (samplePeriod * static_cast<double>(baud));
}

std::int64_t RS232BitEdge(double bitTime, int bit) {
    return NearestSample(bitTime * bit);
}

std::int64_t RS232BitCentre(double bitTime, int bit) {
    return NearestSample(bitTime * (bit + 0.5));
}

AnnotationList DecodeRS232Annotations(const CaptureBuffer& capture, const CRS232Decoder& settings,
                                      double samplePeriod) {
    AnnotationList items;
    if (capture.compressed) return items;

    const EntryLevels line(capture, settings.signal);
    const double t = RS232BitTime(samplePeriod, settings.Baud());
    const int n = settings.DataBits();
    const int m = settings.StopBits();
    const int frameBits = RS232FrameBits(settings);
    const bool withParity = settings.parity != kParityNone;
    const int firstStop = 1 + n + (withParity ? 1 : 0);
    // Each bit's offsets from the frame's first sample, the same for every frame.
    std::array<std::int64_t, kRS232MaxFrameBits + 1> edge{};
    std::array<std::int64_t, kRS232MaxFrameBits> centre{};
    for (int j = 0; j <= frameBits; ++j) edge[static_cast<std::size_t>(j)] = RS232BitEdge(t, j);
    for (int j = 0; j < frameBits; ++j) centre[static_cast<std::size_t>(j)] = RS232BitCentre(t, j);
    const std::int64_t frame = edge[static_cast<std::size_t>(frameBits)];
    auto level = [&](std::int64_t p) {
        return p >= 0 && p < kCaptureWords ? line.At(static_cast<int>(p)) : 0;
    };
    auto at = [](std::int64_t v) { return static_cast<std::int32_t>(v); };

    items.reserve(64);
    std::int32_t prevEnd = 0;
    const int last = kCaptureWords - 1;
    for (std::int64_t i = 0; i < last; ++i) {
        if (level(i) != 0 || level(i + 1) != 1 || i + frame > kCaptureWords) continue;
        const std::int64_t first = i + 1;
        auto bitLevel = [&](int j) { return level(first + centre[static_cast<std::size_t>(j)]); };
        auto bitStart = [&](int j) { return at(first + edge[static_cast<std::size_t>(j)]); };

        // Parity check over the data bits and the bit after them, counted inverted.
        int zeros = 0;
        for (int j = 1; j <= n + 1; ++j)
            if (bitLevel(j) == 0) ++zeros;
        const bool parityError = (settings.parity == kParityOdd && zeros % 2 == 0) ||
                                 (settings.parity == kParityEven && zeros % 2 != 0);

        if (first < prevEnd)
            items.back().endEntry = at(first);  // begun inside the previous frame's stop bits
        else if (first > prevEnd)
            items.push_back({prevEnd, at(first), {}, AnnotationKind::Idle});
        items.push_back({at(first), bitStart(1), kStartText, AnnotationKind::Box});
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) {
            const std::uint32_t d = bitLevel(1 + k) == 0 ? 1 : 0;
            if (settings.msbFirst)
                v = (v << 1) | d;
            else
                v |= d << k;
        }
        items.push_back({bitStart(1), bitStart(1 + n), HexValueText(v), AnnotationKind::Box});
        if (withParity)
            items.push_back({bitStart(1 + n), bitStart(firstStop),
                             parityError ? kParityErrorText : kParityText, AnnotationKind::Box});
        items.push_back({bitStart(firstStop), bitStart(firstStop + m), kStopText, AnnotationKind::Box});
        prevEnd = bitStart(firstStop + m);
        // The search resumes at the first stop bit's centre: a start bit from that sample on
        // is found, whether or not the stop bits have passed (and a bit time below one sample
        // still moves it forward).
        i = std::max(i, first + centre[static_cast<std::size_t>(firstStop)] - 2);
    }
    items.push_back({prevEnd, kCaptureWords, {}, AnnotationKind::Idle});
    return items;
}
