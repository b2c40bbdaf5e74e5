// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded rows: name cells by protocol and channel, traces handed to the decoders.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "base/RecordingCanvas.h"
#include "decode/DecodedResults.h"
#include "decode/DecoderSet.h"
#include "display/DecodedRowDrawer.h"
#include "display/WaveformPainter.h"

using display::RecordingCanvas;
using Op = RecordingCanvas::Op;

namespace {

// Paints a layout with an I2C and an SPI decoder onto a recording canvas and inspects the recorded
// calls. Enabling a decoder adds its items to the display list, the painter reaches the decoders
// through the drawer set in the inputs, and the texts and lines are then matched against the
// layout's rows.
TEST(DecodedRowDrawer, NameCellsAndTracesOfEnabledDecoders) {
    LayoutFixture f;
    DecoderSet decoders;
    decoders.ResetDefaults();
    decoders.SetSignalTable(&f.signals);
    decoders.SetDecoderEnabled(kDecoderI2C, 1, f.list);
    decoders.SetDecoderEnabled(kDecoderSPI, 1, f.list);
    ASSERT_GE(f.list.Count(), 2);
    // The & binds before the ?:, so channels 0 and 2 switch together: 0 for samples 0–6, 0x5 for
    // 7–13.
    for (int i = 0; i < kCaptureWords; ++i) f.capture.words[i] = (i / 7) & 1 ? 0x5 : 0x0;

    DecodedResults results;
    display::DecodedRowDrawer drawer(decoders, results);
    display::PaintInputs inputs;
    // The inputs hold only a pointer, so the drawer must outlive the paint.
    inputs.decoded = &drawer;
    RecordingCanvas canvas;
    ASSERT_TRUE(display::PaintWaveform(canvas, f.layout, inputs));

    // Read after painting, since the test never rebuilds the rows itself.
    const auto& rows = f.layout.Rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(f.list.Count()));
    const auto i2cName = canvas.TextsEqual(decoders.i2c.name);
    ASSERT_EQ(i2cName.size(), 1u);
    EXPECT_EQ(i2cName[0].r.left, 25);
    EXPECT_EQ(i2cName[0].r.top, rows[0].y);
    EXPECT_EQ(i2cName[0].font.weight, display::kFontWeightBold);
    EXPECT_EQ(i2cName[0].align, display::kAlignLeft | display::kAlignVCenter);
    for (int ch = 0; ch < kSpiChannels; ++ch) {
        bool named = false;
        // Row 0 is the I2C item, so the SPI channels are looked for from row 1 on.
        for (std::size_t r = 1; r < rows.size(); ++r)
            if (rows[r].channel == ch && !canvas.TextsEqual(decoders.spi.channelName[ch]).empty())
                named = true;
        EXPECT_TRUE(named) << "SPI channel " << ch;
    }
    // The decoders draw inside the wave area in their own colours.
    int inWave = 0;
    for (const auto& c : canvas.Of(Op::Line))
        if (c.clip.left >= 100 && c.clip.top >= 40 && c.colour == decoders.i2c.colour) ++inWave;
    EXPECT_GT(inWave, 0);
}

}  // namespace
