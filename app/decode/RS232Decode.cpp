// RS232 decoding: a scan for idle-to-start transitions, a parity pre-check, then the frame.
#include "decode/RS232Decode.h"

#include <cmath>

#include "decode/AnnotationText.h"
#include "decode/EntryLevels.h"

namespace {

const char* const kStartText = kRS232StartText;
const char* const kParityText = kRS232ParityText;
const char* const kStopText = kRS232StopText;

}  // namespace

std::int64_t RS232SamplesPerBit(double samplePeriod, int baud) {
    const double quotient = 1.0 / (samplePeriod * static_cast<double>(baud));
    if (!(quotient >= 0.0) || quotient >= static_cast<double>(kRS232NoFrameFits)) return kRS232NoFrameFits;
    return static_cast<std::int64_t>(quotient);
}

int RS232FrameBits(const CRS232Decoder& settings) {
    return 1 + settings.DataBits() + settings.StopBits() + (settings.parity != kParityNone ? 1 : 0);
}

AnnotationList DecodeRS232Annotations(const CaptureBuffer& capture, const CRS232Decoder& settings,
                                      double samplePeriod) {
    AnnotationList items;
    if (capture.compressed) return items;

    const EntryLevels line(capture, settings.signal);
    const std::int64_t s = RS232SamplesPerBit(samplePeriod, settings.Baud());
    const int n = settings.DataBits();
    const int m = settings.StopBits();
    const std::int64_t frame = RS232FrameBits(settings) * s;
    const bool withParity = settings.parity != kParityNone;
    // Level of the bit whose sampling point lies at position p (half a bit into the bit).
    auto level = [&](std::int64_t p) {
        return p >= 0 && p < kCaptureWords ? line.At(static_cast<int>(p)) : 0;
    };

    items.reserve(64);
    std::int32_t prevEnd = 0;
    const int last = kCaptureWords - 1;
    for (std::int64_t i = 0; i < last; ++i) {
        if (level(i) != 0 || level(i + 1) != 1 || i + frame > kCaptureWords) continue;

        // Parity pre-check over the data bits and the bit after them, counted inverted.
        int zeros = 0;
        for (int k = 0; k <= n; ++k)
            if (level(i + (k + 1) * s + s / 2) == 0) ++zeros;
        if (settings.parity == kParityOdd && zeros % 2 == 0) continue;
        if (settings.parity == kParityEven && zeros % 2 != 0) continue;

        auto at = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
        const std::int64_t first = i + 1;
        items.push_back({prevEnd, at(first), {}, AnnotationKind::Idle});
        items.push_back({at(first), at(first + s), kStartText, AnnotationKind::Box});
        std::int64_t bit = i + s;  // sample before the current bit
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) {
            const std::uint32_t d = level(bit + s / 2) == 0 ? 1 : 0;
            if (settings.msbFirst)
                v = (v << 1) | d;
            else
                v |= d << k;
            bit += s;
        }
        items.push_back({at(first + s), at(bit + 1), HexValueText(v), AnnotationKind::Box});
        if (withParity) {
            items.push_back({at(bit + 1), at(bit + 1 + s), kParityText, AnnotationKind::Box});
            bit += s;
        }
        items.push_back({at(bit + 1), at(bit + 1 + m * s), kStopText, AnnotationKind::Box});
        bit += m * s;
        prevEnd = at(bit + 1);
        i = bit;  // the scan resumes one sample after the last stop-bit sample
    }
    items.push_back({prevEnd, kCaptureWords, {}, AnnotationKind::Idle});
    return items;
}
