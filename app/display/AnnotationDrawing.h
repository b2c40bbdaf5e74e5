// SPDX-License-Identifier: GPL-3.0-or-later
// Draws decoded rows: a placed annotation list as value boxes and idle lines in one pen.
#pragma once

#include <vector>

#include "base/Canvas.h"
#include "decode/CI2CDecoder.h"
#include "decode/CRS232Decoder.h"
#include "decode/CSPIDecoder.h"
#include "decode/DecoderAnnotation.h"
#include "display/DecoderGeometry.h"

// Selects a solid 1-pixel pen in `colour`, then draws every item at its span in list order.
void DrawAnnotations(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                     const std::vector<AnnotationSpan>& spans, display::Colour colour,
                     double pixelsPerSample);

// A decoded row's items, placed as its decoder accumulates x, in the decoder's colour.
void DrawI2CRow(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                const CI2CDecoder& settings, const DecoderGeometry& geometry);
void DrawSPIRow(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                const CSPIDecoder& settings, int channel, const DecoderGeometry& geometry);
// Nothing at all for an empty list (a compressed capture): the row keeps its background.
void DrawRS232Row(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                  const CRS232Decoder& settings, double samplePeriod, const DecoderGeometry& geometry);
