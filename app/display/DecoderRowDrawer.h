// Decoded-protocol rows: the name cell and the dispatch of the trace to its decoder.
#pragma once

#include "display/DecodedRowDrawer.h"

class DecoderSet;

namespace display {

constexpr int kDecoderNameLeft = 25;

class DecoderRowDrawer : public DecodedRowDrawer {
  public:
    explicit DecoderRowDrawer(const DecoderSet& decoders) : decoders_(decoders) {}

    // The decoder's (or the SPI channel's) name, bold, left-aligned; no expand box.
    void DrawNameCell(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& cell) override;
    // By protocol: 0 I2C, 1 RS232, 2 SPI with the row's channel, each in its own colour.
    void DrawWaveCell(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& band) override;

  private:
    const DecoderSet& decoders_;
};

}  // namespace display
