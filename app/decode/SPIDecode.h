// The SPI decoder: one value box per chip-select stretch that carries exactly one frame.
#pragma once

#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/CSPIDecoder.h"
#include "decode/DecoderAnnotation.h"

// The row of one channel (0 MOSI, 1 MISO) in drawing order: for every active CS stretch an
// idle stretch up to it and a box or idle stretch over it, then idle to the entry count.
// A compressed capture is walked pair by pair, as its CS runs are built.
AnnotationList DecodeSPIAnnotations(const CaptureBuffer& capture, const CSPIDecoder& settings, int channel);
