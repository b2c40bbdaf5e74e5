// SPDX-License-Identifier: GPL-3.0-or-later
// Where the items of a decoded row lie in the wave cell: each decoder's own accumulation.
#pragma once

#include <cstdint>
#include <vector>

#include "decode/DecoderAnnotation.h"
#include "display/DecoderGeometry.h"

// Each item reaches from the previous item's end to it plus the entry distance of its span.
std::vector<AnnotationSpan> PlaceI2CAnnotations(const AnnotationList& items, const DecoderGeometry& geometry);

// Items accumulate from x0 by the entry distance; the closing idle stretch ends at
// x0 + D(0, entry count), measured from entry 0.
std::vector<AnnotationSpan> PlaceSPIAnnotations(const AnnotationList& items, const DecoderGeometry& geometry);

// Positions as the row's scan accumulates them: one sample width per sample between frames,
// each bit's own width (its samples at the true bit time `bitTime`) per start, data and
// parity bit, the stop bits as one width; the closing idle stretch ends at x0 + 2048 sample
// widths. With a whole bit time every bit adds the same width.
std::vector<AnnotationSpan> PlaceRS232Annotations(const AnnotationList& items,
                                                  const DecoderGeometry& geometry, double bitTime);
