// Draws decoded rows: a placed annotation list as value boxes and idle lines in one pen.
#pragma once

#include <vector>

#include "base/Canvas.h"
#include "base/CaptureBuffer.h"
#include "decode/CI2CDecoder.h"
#include "decode/CRS232Decoder.h"
#include "decode/CSPIDecoder.h"
#include "decode/DecoderAnnotation.h"
#include "display/DecoderGeometry.h"

// Selects a solid 1-pixel pen in `colour`, then draws every item at its span in list order.
void DrawAnnotations(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                     const std::vector<AnnotationSpan>& spans, display::Colour colour,
                     double pixelsPerSample);

// The whole row of an I2C decoded row in its cell, in the decoder's colour.
void DecodeI2C(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
               const CI2CDecoder& settings, const DecoderGeometry& geometry);

// The row of one SPI channel in its cell, in that channel's colour.
void DecodeSPI(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
               const CSPIDecoder& settings, int channel, const DecoderGeometry& geometry);

// The whole RS232 row in its cell, in the decoder's colour; nothing for a compressed capture.
void DecodeRS232(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
                 const CRS232Decoder& settings, double samplePeriod, const DecoderGeometry& geometry);
