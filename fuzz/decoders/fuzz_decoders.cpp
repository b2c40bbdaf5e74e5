// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the three decoders over arbitrary captures (as loaded from a project)
// and arbitrary settings, including values no dialog offers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/RecordingCanvas.h"
#include "decode/DecodeAndDraw.h"  // tests/decode
#include "decode/I2CDecode.h"
#include "decode/RS232Decode.h"
#include "decode/SPIDecode.h"

namespace {

// Hands out the fuzz input byte by byte without owning it. Reads past the end yield zeros, so even
// an empty input fills every setting.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return static_cast<int32_t>(v);
    }
    // Mostly small values, now and then any value.
    int32_t Small() {
        const uint8_t b = Byte();
        // Gives -2 to 37, just past both ends of the 34 signals: byte 41 becomes -1. An exhausted
        // input therefore gives -2, not 0.
        return b == 0xFF ? Int() : static_cast<int32_t>(b % 40) - 2;
    }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    size_t Left() const { return size_ - pos_; }
    const uint8_t* Here() const { return data_ + pos_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Items must follow each other from entry 0 and end at `end`.
void CheckContiguous(const AnnotationList& items, int end) {
    int at = 0;
    for (const auto& a : items) {
        // An empty item is accepted, a gap, an overlap or a backward one is not.
        if (a.firstEntry != at || a.endEntry < a.firstEntry) std::abort();
        at = a.endEntry;
    }
    // An empty list passes only when there are no entries.
    if (at != end) std::abort();
}

}  // namespace

// The order of the reads below is the input format; adding or moving one changes what the bytes of
// a saved corpus mean.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    CaptureBuffer capture;
    capture.compressed = in.Byte() & 1;
    CI2CDecoder i2c;
    i2c.sclSignal = in.Small();
    i2c.sdaSignal = in.Small();
    i2c.format = in.Small();
    CSPIDecoder spi;
    spi.clockSignal = in.Small();
    spi.csSignal = in.Small();
    // Braced initialisers are evaluated left to right, so the two reads have a fixed order.
    spi.dataSignal = {in.Small(), in.Small()};
    spi.lsbFirst = in.Small();
    spi.frameLength = in.Small();
    spi.mode = in.Small();
    spi.csActiveLow = in.Small();
    // The remainder keeps its sign, so the channel runs from -2 to 2 and the decoder also sees
    // channels that do not exist.
    const int channel = in.Small() % 3;
    CRS232Decoder rs;
    rs.signal = in.Small();
    rs.baudIndex = in.Small();
    rs.dataBitsIndex = in.Small();
    rs.parity = in.Small();
    rs.stopBitsIndex = in.Small();
    rs.msbFirst = in.Small();
    double period = 0;
    const int32_t periodBits = in.Int();
    // Only four bytes are copied, and the rest of the double stays zero.
    std::memcpy(&period, &periodBits, sizeof periodBits < sizeof period ? sizeof periodBits : sizeof period);
    // Half of the flag values choose a plausible period instead, from 0 to 999999 ns; the unsigned
    // cast keeps it from going negative.
    if (in.Byte() & 1) period = (static_cast<uint32_t>(periodBits) % 1000000) * 1e-9;

    // The rest of the input fills the sample words; the repeat words stay small so that
    // the geometry below stays cheap.
    const size_t bytes = in.Left() < sizeof capture.words ? in.Left() : sizeof capture.words;
    std::memcpy(capture.words.data(), in.Here(), bytes);
    // Has to follow the copy and precede RunCount, whose result is the end that the item lists are
    // checked against.
    capture.RecountSamples();

    const int entries = capture.RunCount();
    const AnnotationList i2cItems = DecodeI2CAnnotations(capture, i2c);
    CheckContiguous(i2cItems, entries);
    const AnnotationList spiItems = DecodeSPIAnnotations(capture, spi, channel);
    // For a channel out of range the call only has to return; its items are not checked.
    if (channel >= 0 && channel < kSpiChannels) CheckContiguous(spiItems, entries);
    const AnnotationList rsItems = DecodeRS232Annotations(capture, rs, period);
    // RS232 items must be absent exactly when the capture is compressed, so either mismatch
    // aborts.
    if (capture.compressed != rsItems.empty()) std::abort();

    DecoderGeometry g;
    // Starts left of the cell, so the drawing code also meets positions outside it.
    g.x0 = -50.0;
    g.sampleWidth = 0.75;
    g.entryDistance = [](int a, int b) { return (b - a) * 0.75; };
    display::RecordingCanvas canvas;
    const display::Rect cell{0, 0, 800, 23};
    DecodeI2C(canvas, cell, capture, i2c, g);
    DecodeSPI(canvas, cell, capture, spi, channel, g);
    DecodeRS232(canvas, cell, capture, rs, period, g);
    return 0;
}
