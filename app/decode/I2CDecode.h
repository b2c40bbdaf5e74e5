// The I2C decoder: START, repeated START, STOP, address, read/write, data and ACK boxes.
#pragma once

#include <vector>

#include "decode/CI2CDecoder.h"
#include "decode/DecoderAnnotation.h"
#include "decode/DecoderGeometry.h"
#include "display/Canvas.h"
#include "document/CaptureBuffer.h"

// The row's items in drawing order, boxes and idle stretches, each starting where the
// previous one ends, the last ending at the capture's entry count. A compressed capture is
// walked pair by pair: pair k's value stands for entry k, and the row ends at entry 1024.
AnnotationList DecodeI2CAnnotations(const CaptureBuffer& capture, const CI2CDecoder& settings);

// Each item reaches from the previous item's end to it plus the entry distance of its span.
std::vector<AnnotationSpan> PlaceI2CAnnotations(const AnnotationList& items, const DecoderGeometry& geometry);

// The whole row of an I2C decoded row in its cell, in the decoder's colour.
void DecodeI2C(display::Canvas& canvas, const display::Rect& cell, const CaptureBuffer& capture,
               const CI2CDecoder& settings, const DecoderGeometry& geometry);
