// SPDX-License-Identifier: GPL-3.0-or-later
// The SPI decoder: one value box per frame of each chip-select stretch, the incomplete rest marked.
#pragma once

#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/CSPIDecoder.h"
#include "decode/DecoderAnnotation.h"

// The row of one channel (0 MOSI, 1 MISO) in drawing order: for every active CS stretch an
// idle stretch up to it and its frames' boxes (the last one marked with kIncompleteMark when
// its bits ran out) or, without a sampled bit, an idle stretch over it; then idle to the
// entry count.
// A compressed capture is walked pair by pair, as its CS runs are built.
AnnotationList DecodeSPIAnnotations(const CaptureBuffer& capture, const CSPIDecoder& settings, int channel);
