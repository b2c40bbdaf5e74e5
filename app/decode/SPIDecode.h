// The SPI decoder: one value box per chip-select stretch that carries exactly one frame.
#pragma once

#include <vector>

#include "decode/CSPIDecoder.h"
#include "decode/DecoderAnnotation.h"
#include "decode/DecoderGeometry.h"
#include "display/Canvas.h"
#include "document/CaptureBuffer.h"

// The row of one channel (0 MOSI, 1 MISO) in drawing order: for every active CS stretch an
// idle stretch up to it and a box or idle stretch over it, then idle to the entry count.
// A compressed capture is walked pair by pair, as its CS runs are built.
AnnotationList DecodeSPIAnnotations(const CaptureBuffer& capture, const CSPIDecoder& settings, int channel);

// Items accumulate from x0 by the entry distance; the closing idle stretch ends at
// x0 + D(0, entry count), measured from entry 0.
std::vector<AnnotationSpan> PlaceSPIAnnotations(const AnnotationList& items, const DecoderGeometry& geometry);

// The row of one SPI channel in its cell, in that channel's colour.
void DecodeSPI(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
               const CSPIDecoder& settings, int channel, const DecoderGeometry& geometry);
