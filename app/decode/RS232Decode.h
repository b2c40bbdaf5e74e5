// The RS232 decoder: start bit "S", data value, parity "V" and stop "P" boxes per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/CRS232Decoder.h"
#include "decode/DecoderAnnotation.h"

// trunc(1 / (period × baud)). A product that gives no finite positive quotient within
// reach of the capture (a period of 0, say) yields kRS232NoFrameFits, so no frame fits.
// Texts of the frame boxes; the placement tells the boxes apart by them.
inline constexpr const char* kRS232StartText = "S";
inline constexpr const char* kRS232ParityText = "V";
inline constexpr const char* kRS232StopText = "P";

constexpr std::int64_t kRS232NoFrameFits = std::int64_t{1} << 32;
std::int64_t RS232SamplesPerBit(double samplePeriod, int baud);

// Samples (bits) per frame: start, data, parity when used, stop.
int RS232FrameBits(const CRS232Decoder& settings);

// The row in drawing order. The line is read inverted: idle (mark) is 0, a start bit 1,
// a data or parity bit counts as 1 when its level is 0. Frames begin one sample after the
// last idle sample, so the last frame may end at sample 2049. A compressed capture gives
// an empty list: the row shows nothing, not even an idle line.
AnnotationList DecodeRS232Annotations(const CaptureBuffer& capture, const CRS232Decoder& settings,
                                      double samplePeriod);
