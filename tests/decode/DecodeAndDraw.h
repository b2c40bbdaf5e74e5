// SPDX-License-Identifier: GPL-3.0-or-later
// A capture decoded and drawn in one step, as a decoded row draws it: for the drawing tests,
// the decoder benchmark and the decoder fuzzer.
#pragma once

#include "base/Canvas.h"
#include "base/CaptureBuffer.h"
#include "decode/I2CDecode.h"
#include "decode/RS232Decode.h"
#include "decode/SPIDecode.h"
#include "display/AnnotationDrawing.h"

inline void DecodeI2C(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
                      const CI2CDecoder& settings, const DecoderGeometry& geometry) {
    DrawI2CRow(canvas, cell, DecodeI2CAnnotations(capture, settings), settings, geometry);
}

inline void DecodeSPI(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
                      const CSPIDecoder& settings, int channel, const DecoderGeometry& geometry) {
    if (channel < 0 || channel >= kSpiChannels) return;
    DrawSPIRow(canvas, cell, DecodeSPIAnnotations(capture, settings, channel), settings, channel, geometry);
}

inline void DecodeRS232(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
                        const CRS232Decoder& settings, double samplePeriod, const DecoderGeometry& geometry) {
    DrawRS232Row(canvas, cell, DecodeRS232Annotations(capture, settings, samplePeriod), settings,
                 samplePeriod, geometry);
}
