// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded rows in a painted waveform window: type-2 rows from the decoders' display items,
// their name cells, and traces in the decoder's own colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "CaptureFixture.h"
#include "base/RecordingCanvas.h"
#include "display/DecodedRowDrawer.h"
#include "display/WaveformLayout.h"
#include "display/WaveformPainter.h"
#include "document/CLADoc.h"

using display::RecordingCanvas;
using Op = display::RecordingCanvas::Op;

namespace {

// Paints a document's waveform window onto a recording canvas and checks the decoded rows in it:
// order, name cells, colours and the use of kept items. SetUp fills the document with I2C traffic,
// takes a snapshot and lays out the window; Paint then draws through a DecodedRowDrawer, and the
// tests compare the recorded calls. The layout is given pointers to the snapshot and the document,
// so a test changes those in place and paints again. Kept items are filled by DecodeShownCapture,
// while painting only reads them.
constexpr display::Colour kI2CColour = display::Rgb(200, 10, 10);
// Differs from both decoder colours, so a line drawn in it reveals that the display item's colour
// was used.
constexpr display::Colour kItemColour = display::Rgb(1, 2, 3);
constexpr display::Colour kMosiColour = display::Rgb(20, 30, 240);

class DecodedRows : public ::testing::Test {
  protected:
    void SetUp() override {
        doc->NewDocumentDefaults();
        doc->rows.items[0].expanded = 0;  // keep the decoded rows inside the window
        fixture::CaptureFixture f;
        fixture::I2CWriter(f, 0, 2, 100, 40).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
        // Only the words are replaced; the other fields of the document's capture keep their
        // defaults.
        doc->Capture().Edit([&](CaptureBuffer& c) { c.words = f.buffer.words; });
        doc->decoders.i2c.colour = kI2CColour;
        doc->decoders.spi.channelColour[0] = kMosiColour;
        doc->SetDecoderEnabled(kDecoderI2C, 1);
        doc->SetDecoderEnabled(kDecoderSPI, 1);
        // The row keeps the decoder's colour even when its display item says otherwise.
        for (auto& item : doc->rows.items)
            if (item.kind == kItemDecoder) item.colour = kItemColour;
        // Taken after the edit, so that the layout and the paints see the I2C traffic.
        shown = doc->Capture().Snapshot();
        layout.SetSources(
            display::WaveformSources{&shown, &doc->signalTable, &doc->rows, &doc->display, &doc->marks});
        layout.SetClientRect(display::Rect{0, 0, 1400, 400});
        layout.ZoomAll(TimeBase());
    }
    display::TimeBaseInput TimeBase() const { return {doc->hardware.SamplePeriod(), false}; }
    void Paint(RecordingCanvas& canvas) { Paint(canvas, doc->decoded); }
    // The results come in as const, so a paint can read kept items but not add any. It returns
    // void because ASSERT_TRUE needs that, and a failed assertion ends only this helper.
    void Paint(RecordingCanvas& canvas, const DecodedResults& results) {
        display::DecodedRowDrawer drawer(doc->decoders, results);
        display::PaintInputs in;
        in.timeBase = TimeBase();
        in.decoded = &drawer;
        ASSERT_TRUE(display::PaintWaveform(canvas, layout, in));
    }
    // Finds a decoded row by protocol and channel. The reference points into the layout's own
    // list, so the tests fetch it after painting.
    const display::DisplayRow& Row(int protocol, int channel) {
        const auto& rows = layout.Rows();
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
            return r.type == display::kRowDecoded && r.subject == protocol && r.channel == channel;
        });
        EXPECT_NE(it, rows.end());
        return *it;
    }

    std::unique_ptr<CLADoc> doc = std::make_unique<CLADoc>();
    // Declared before the layout, which holds its address, and therefore destroyed after it. Tests
    // assign a new snapshot to this same object.
    CaptureBuffer shown;
    display::WaveformLayout layout;
};

TEST_F(DecodedRows, DecoderItemsBecomeTypeTwoRowsInListOrder) {
    RecordingCanvas canvas;
    Paint(canvas);
    std::vector<std::pair<int, int>> decoded;
    for (const auto& r : layout.Rows())
        if (r.type == display::kRowDecoded) decoded.push_back({r.subject, r.channel});
    // Protocol 0 is I2C and 2 is SPI, which takes one row for each of its two channels. RS232 was
    // not enabled and has no row.
    EXPECT_EQ(decoded, (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {2, 1}}));
}

TEST_F(DecodedRows, NameCellsShowTheDecoderNamesInBold) {
    RecordingCanvas canvas;
    Paint(canvas);
    for (const auto& [name, protocol, channel] :
         {std::tuple{"I2C", 0, 0}, std::tuple{"Out", 2, 0}, std::tuple{"In", 2, 1}}) {
        const auto texts = canvas.TextsEqual(name);
        // Exactly one match, so the name is not drawn a second time anywhere in the window.
        ASSERT_EQ(texts.size(), 1u) << name;
        const auto& row = Row(protocol, channel);
        EXPECT_EQ(texts[0].r,
                  (display::Rect{25, row.y, layout.NameColumnRect().right - 7, row.y + row.height}))
            << name;
        EXPECT_EQ(texts[0].font.weight, display::kFontWeightBold);
        EXPECT_EQ(texts[0].colour, doc->display.nameTextColour);
    }
}

TEST_F(DecodedRows, TracesUseTheDecodersColour) {
    RecordingCanvas canvas;
    Paint(canvas);
    const auto& i2c = Row(0, 0);
    const auto& mosi = Row(2, 0);
    int inI2C = 0, inMosi = 0;
    for (const auto& call : canvas.Of(Op::Line)) {
        // Checked for every line on the canvas, not only for those within the two rows.
        EXPECT_NE(call.colour, kItemColour);
        // The lower edge is excluded, so a line on the border with the next row is not counted
        // twice.
        const bool inBand = call.r.top >= i2c.y && call.r.top < i2c.y + i2c.height;
        if (inBand && call.colour == kI2CColour) ++inI2C;
        if (call.r.top >= mosi.y && call.r.top < mosi.y + mosi.height && call.colour == kMosiColour) ++inMosi;
    }
    // The boxes are S, 0x50h, Write, ACK, 0x3Ch, ACK and P. More than 42 lines means that
    // something besides their edges was drawn.
    EXPECT_GT(inI2C, 7 * 6);  // seven boxes of six edges, and the idle lines
    EXPECT_GE(inMosi, 1);     // CS never active: one idle line
    const auto address = canvas.TextsEqual("0x50h");
    ASSERT_EQ(address.size(), 1u);
    EXPECT_EQ(address[0].colour, kI2CColour);
    EXPECT_GE(address[0].r.top, i2c.y);
    EXPECT_LE(address[0].r.bottom, i2c.y + i2c.height);
}

TEST_F(DecodedRows, TheDocumentDecodesOncePerCaptureAndSettingsAndPaintsOnlyRead) {
    // Before the document decodes, a paint decodes for itself and keeps nothing.
    RecordingCanvas unkept;
    Paint(unkept);
    EXPECT_EQ(doc->decoded.DecodeCount(), 0u);
    doc->DecodeShownCapture();
    EXPECT_EQ(doc->decoded.DecodeCount(), 3u);  // I2C, MOSI, MISO
    RecordingCanvas first;
    Paint(first);
    // Drawing from kept items must record the same calls as the paint that decoded for itself.
    EXPECT_EQ(first.Calls(), unkept.Calls());
    // The next paints, each from a snapshot of its own, draw the kept items.
    for (int paint = 0; paint < 3; ++paint) {
        // A new snapshot holds the same capture, so neither the decode request nor the paint may
        // raise the count.
        shown = doc->Capture().Snapshot();
        doc->DecodeShownCapture();
        RecordingCanvas again;
        Paint(again);
        EXPECT_EQ(again.Calls(), first.Calls());
    }
    EXPECT_EQ(doc->decoded.DecodeCount(), 3u);

    // A colour is drawing, not decoding: the kept items are drawn in the new colour.
    doc->decoders.i2c.colour = display::Rgb(9, 9, 9);
    doc->DecodeShownCapture();
    RecordingCanvas recoloured;
    Paint(recoloured);
    EXPECT_EQ(doc->decoded.DecodeCount(), 3u);
    EXPECT_EQ(recoloured.TextsEqual("0x50h").at(0).colour, display::Rgb(9, 9, 9));

    // Until the document decodes again, the kept SPI items no longer fit the settings. The paint
    // then decodes for itself with the new frame length, and the count stays at 3.
    doc->decoders.spi.frameLength = 9;
    RecordingCanvas reframed;
    Paint(reframed);
    EXPECT_EQ(doc->decoded.DecodeCount(), 3u);
    doc->DecodeShownCapture();
    // Both SPI channels were decoded again and I2C was not: 3 + 2 = 5.
    EXPECT_EQ(doc->decoded.DecodeCount(), 5u);
    RecordingCanvas reframedKept;
    Paint(reframedKept);
    EXPECT_EQ(reframedKept.Calls(), reframed.Calls());

    // One flipped bit makes it another capture, so all three rows are decoded again: 5 + 3 = 8.
    doc->Capture().Edit([](CaptureBuffer& c) { c.words[30] ^= 1u; });
    shown = doc->Capture().Snapshot();
    doc->DecodeShownCapture();
    RecordingCanvas newCapture;
    Paint(newCapture);
    EXPECT_EQ(doc->decoded.DecodeCount(), 8u);
}

TEST_F(DecodedRows, KeptItemsDrawTheSamePictureAsDecodingAtThePaint) {
    // SPI data is taken from the two I2C lines, so the data signals differ from the defaults in
    // both pictures.
    doc->decoders.spi.dataSignal = {2, 0};
    doc->DecodeShownCapture();
    RecordingCanvas kept;
    Paint(kept);
    // Both canvases record two paints, so a second paint that differed from the first would show
    // in the comparison.
    Paint(kept);
    // Nothing fills these two, so each paint made with them has to decode for itself.
    DecodedResults fresh1, fresh2;
    RecordingCanvas decodedEachTime;
    Paint(decodedEachTime, fresh1);
    Paint(decodedEachTime, fresh2);
    EXPECT_EQ(kept.Calls(), decodedEachTime.Calls());
    // Guards against two pictures that are equal only because no decoded items were drawn.
    EXPECT_FALSE(kept.TextsEqual("0x3Ch").empty());
}

}  // namespace
