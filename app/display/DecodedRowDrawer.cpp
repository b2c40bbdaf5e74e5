// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded-protocol rows: the name cell and the dispatch of the trace to its decoder.
#include "display/DecodedRowDrawer.h"

#include "base/DisplaySettings.h"
#include "decode/DecodedResults.h"
#include "decode/DecoderSet.h"
#include "display/AnnotationDrawing.h"
#include "display/DecodedRowPlacement.h"

namespace display {

// Paints a decoded row in two independent parts, each of which looks the row up by index,
// unchecked, and switches on its subject. The name cell takes its text from the decoder settings,
// or from the kept results for a Sigrok row. The wave cell turns the paint context into a
// geometry, gets the row's annotations and hands both to the protocol's drawing function. An
// unknown subject gets an empty name and no trace.
void DecodedRowDrawer::DrawNameCell(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& cell) {
    const DisplayRow& row = ctx.layout.Rows()[rowIndex];
    std::string name;
    switch (row.subject) {
        case kDecoderI2C:
            name = decoders_.i2c.name;
            break;
        case kDecoderRS232:
            name = decoders_.rs232.name;
            break;
        case kDecoderSPI:
            // A channel outside 0 to kSpiChannels - 1 would index past the names, so it leaves the
            // name empty.
            if (row.channel >= 0 && row.channel < kSpiChannels) name = decoders_.spi.channelName[row.channel];
            break;
        case kDecoderSigrok:
            name = results_.SigrokRowName(row.channel);
            break;
        default:
            break;
    }
    FontScope restore(canvas);
    canvas.SetFont(ctx.layout.NameFont());
    canvas.SetTextColour(ctx.settings.nameTextColour);
    canvas.DrawText(Rect{cell.left + kDecoderNameLeft, cell.top, cell.right, cell.bottom}, name,
                    kAlignLeft | kAlignVCenter);
}

void DecodedRowDrawer::DrawWaveCell(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& band) {
    const DisplayRow& row = ctx.layout.Rows()[rowIndex];
    DecoderGeometry geometry;
    geometry.x0 = ctx.x0;
    geometry.sampleWidth = ctx.pixelsPerSample;
    const WaveformLayout& layout = ctx.layout;
    // Holds the layout by reference, so the geometry must not outlive this paint's context.
    geometry.entryDistance = [&layout](int a, int b) { return layout.EntrySpanWidth(a, b); };
    const double period = ctx.timeBase.samplePeriod;
    const AnnotationList* kept = results_.Kept(ctx.capture, decoders_, row.subject, row.channel, period);
    // Declared outside the if because items may refer to it until the switch ends.
    AnnotationList decodedNow;
    if (!kept) decodedNow = DecodeRowItems(ctx.capture, decoders_, row.subject, row.channel, period);
    const AnnotationList& items = kept ? *kept : decodedNow;
    switch (row.subject) {
        case kDecoderI2C:
            DrawI2CRow(canvas, band, items, decoders_.i2c, geometry);
            break;
        case kDecoderRS232:
            DrawRS232Row(canvas, band, items, decoders_.rs232, period, geometry);
            break;
        case kDecoderSPI:
            DrawSPIRow(canvas, band, items, decoders_.spi, row.channel, geometry);
            break;
        case kDecoderSigrok:
            // Spans are chained from x0, each starting where the last ended: with x0 = 5 and
            // distances 20 and 30 they are 5 to 25 and 25 to 55. A gap between items would shift
            // all later ones left.
            DrawAnnotations(canvas, band, items, PlaceI2CAnnotations(items, geometry), row.colour,
                            geometry.sampleWidth);
            break;
        default:
            break;
    }
}

}  // namespace display
