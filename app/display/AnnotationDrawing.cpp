// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing of decoded items with the bus rows' value box and idle line.
#include "display/AnnotationDrawing.h"

#include "decode/RS232Decode.h"
#include "display/DecodedRowPlacement.h"
#include "display/ValueBox.h"

// Draws decoded rows in two steps: the row function for a protocol has its items placed as x
// spans, then passes items and spans to one shared loop. Item i belongs to span i, so both lists
// must keep the same order. The pen is set once before the loop, as idle lines are passed no
// colour of their own.
void DrawAnnotations(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                     const std::vector<AnnotationSpan>& spans, display::Colour colour,
                     double pixelsPerSample) {
    canvas.SetPen(colour, display::PenStyle::Solid);
    // Stops at the shorter list, so neither index runs past its end.
    const std::size_t n = items.size() < spans.size() ? items.size() : spans.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& item = items[i];
        if (item.kind == AnnotationKind::Box)
            display::DrawValueBox(canvas, spans[i].xStart, spans[i].xEnd, cell, item.text, colour,
                                  pixelsPerSample);
        else
            display::DrawIdleLine(canvas, spans[i].xStart, spans[i].xEnd, cell);
    }
}

void DrawI2CRow(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                const CI2CDecoder& settings, const DecoderGeometry& geometry) {
    DrawAnnotations(canvas, cell, items, PlaceI2CAnnotations(items, geometry), settings.colour,
                    geometry.sampleWidth);
}

void DrawSPIRow(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                const CSPIDecoder& settings, int channel, const DecoderGeometry& geometry) {
    // The channel indexes channelColour below, so an invalid one draws nothing.
    if (channel < 0 || channel >= kSpiChannels) return;
    DrawAnnotations(canvas, cell, items, PlaceSPIAnnotations(items, geometry),
                    settings.channelColour[static_cast<std::size_t>(channel)], geometry.sampleWidth);
}

void DrawRS232Row(display::Canvas& canvas, const display::Rect& cell, const AnnotationList& items,
                  const CRS232Decoder& settings, double samplePeriod, const DecoderGeometry& geometry) {
    if (items.empty()) return;  // compressed: the row keeps its background only
    // Placement gets the fractional bit time, not whole samples per bit: a period of 1 µs at
    // 115200 baud gives about 8.68 samples.
    const auto spans = PlaceRS232Annotations(items, geometry, RS232BitTime(samplePeriod, settings.Baud()));
    DrawAnnotations(canvas, cell, items, spans, settings.colour, geometry.sampleWidth);
}
