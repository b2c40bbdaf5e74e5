// SPDX-License-Identifier: GPL-3.0-or-later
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
inline constexpr const char* kRS232ParityErrorText = "V!";  // the parity bit did not match
inline constexpr const char* kRS232StopText = "P";

constexpr std::int64_t kRS232NoFrameFits = std::int64_t{1} << 32;
std::int64_t RS232SamplesPerBit(double samplePeriod, int baud);

// The true bit time 1 / (period × baud) in samples, kRS232NoFrameFits where the samples per
// bit are. Bit j of a frame (0 the start bit) begins RS232BitEdge(t, j) samples after the
// frame's first sample and is read RS232BitCentre(t, j) samples after it.
double RS232BitTime(double samplePeriod, int baud);
std::int64_t RS232BitEdge(double bitTime, int bit);
std::int64_t RS232BitCentre(double bitTime, int bit);

// Samples (bits) per frame: start, data, parity when used, stop.
int RS232FrameBits(const CRS232Decoder& settings);
constexpr int kRS232MaxFrameBits = 1 + 8 + 1 + 2;

// The row in drawing order. The line is read inverted: idle (mark) is 0, a start bit 1,
// a data or parity bit counts as 1 when its level is 0. A frame begins at the first sample
// that reads 1 after a 0, and fits when the sample before it plus the frame's length lies in
// the capture, so the last frame may end at sample 2049. A frame whose parity bit does not
// match is drawn all the same, its parity box reading kRS232ParityErrorText, so its data
// bits are never taken for a start bit. After a frame the search resumes
// at the centre of its first stop bit: the next frame may begin there or later inside the
// stop bits, which then end where it begins. A compressed capture gives an empty list: the row shows
// nothing, not even an idle line.
AnnotationList DecodeRS232Annotations(const CaptureBuffer& capture, const CRS232Decoder& settings,
                                      double samplePeriod);
