// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded-protocol rows: the name cell and the dispatch of the trace to its decoder.
#pragma once

#include "display/DecodedRowHook.h"

class DecoderSet;
class DecodedResults;

namespace display {

constexpr int kDecoderNameLeft = 25;

class DecodedRowDrawer : public DecodedRowHook {
  public:
    // Rows are drawn from the items `results` keeps; both live with the document, which
    // decodes when the capture shown or the settings change. A paint only reads them: a row
    // not kept for the paint's capture is decoded for that paint alone.
    DecodedRowDrawer(const DecoderSet& decoders, const DecodedResults& results)
        : decoders_(decoders), results_(results) {}

    // The decoder's (or the SPI channel's) name, bold, left-aligned; no expand box.
    void DrawNameCell(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& cell) override;
    // By protocol: 0 I2C, 1 RS232, 2 SPI with the row's channel, each in its own colour.
    // The paint's capture snapshot keys the decoded items.
    void DrawWaveCell(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& band) override;

  private:
    const DecoderSet& decoders_;
    const DecodedResults& results_;
};

}  // namespace display
