// The RS232 decoder: start bit "S", data value, parity "V" and stop "P" boxes per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "decode/CRS232Decoder.h"
#include "decode/DecoderAnnotation.h"
#include "decode/DecoderGeometry.h"
#include "display/Canvas.h"
#include "document/CaptureBuffer.h"

// trunc(1 / (period × baud)). A product that gives no finite positive quotient within
// reach of the capture (a period of 0, say) yields kRS232NoFrameFits, so no frame fits.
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

// Positions as the row's scan accumulates them: one sample width per sample between frames,
// one bit width per start, data and parity bit, the stop bits as one width; the closing
// idle stretch ends at x0 + 2048 sample widths.
std::vector<AnnotationSpan> PlaceRS232Annotations(const AnnotationList& items, const DecoderGeometry& geometry,
                                                  std::int64_t samplesPerBit);

// The whole RS232 row in its cell, in the decoder's colour; nothing for a compressed capture.
void DecodeRS232(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
                 const CRS232Decoder& settings, double samplePeriod, const DecoderGeometry& geometry);
