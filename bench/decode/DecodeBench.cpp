// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a full 2048-sample capture dense with traffic, per decoder: into annotations,
// and decoded, placed and drawn on a canvas that discards everything.
#include <benchmark/benchmark.h>

#include "decode/DecodeAndDraw.h"  // tests/decode
#include "decode/DenseTraffic.h"   // tests/decode: captures built as the tests build them
#include "decode/I2CDecode.h"
#include "decode/RS232Decode.h"
#include "decode/SPIDecode.h"

using fixture::CaptureFixture;

namespace {

// Measures three decoders on captures built once per benchmark, outside the timed loop. The
// BM_Decode benchmarks time the annotation list alone, while the BM_Draw ones send the same kind
// of capture through decoding, placing and drawing onto NullCanvas. The settings objects are
// default-constructed and are not given the signal numbers below, which only tell the builders
// where to put the traffic.
constexpr int kScl = 0, kSda = 2, kClk = 0, kCs = 2, kMosi = 4, kLine = 0;
constexpr int kRs232SamplesPerBit = 3;
// About 34.7 µs per sample, so a bit at 9600 baud lasts 104.2 µs. The capture is built from the
// same samples-per-bit constant, so change the two together or the bits no longer line up with the
// period given to the decoder.
const double kRs232Period = 1.0 / (kRs232SamplesPerBit * 9600.0);  // a bit time of exactly 3 samples

CaptureBuffer DenseI2C() {
    CaptureFixture f;
    fixture::DenseI2C(f, kScl, kSda);
    return f.buffer;
}

CaptureBuffer DenseSPI() {
    CaptureFixture f;
    fixture::DenseSPI(f, kClk, kCs, kMosi);
    return f.buffer;
}

CaptureBuffer DenseRS232() {
    CaptureFixture f;
    fixture::DenseRS232(f, kLine, kRs232SamplesPerBit);
    return f.buffer;
}

// Drawing calls cost only the virtual call. The font is the one piece of state, kept so that
// CurrentFont gives back what SetFont stored.
class NullCanvas : public display::Canvas {
  public:
    void SetPen(display::Colour, display::PenStyle) override {}
    void DrawLine(int, int, int, int) override {}
    void DrawPolyline(const display::Point*, std::size_t) override {}
    void DrawRectOutline(const display::Rect&) override {}
    void FillRect(const display::Rect&, display::Colour) override {}
    void SetPixel(int, int, display::Colour) override {}
    void SetFont(const display::Font& f) override { font_ = f; }
    display::Font CurrentFont() const override { return font_; }
    display::TextSize MeasureText(const std::string& t) override {
        // Fixed metrics stand in for a font engine: "ACK" measures 21 by 13. Text layout thus
        // still gets sizes that grow with the string.
        return {static_cast<int>(t.size()) * 7, 13};
    }
    void SetTextColour(display::Colour) override {}
    void DrawText(const display::Rect&, const std::string&, unsigned) override {}
    void PushClip(const display::Rect&) override {}
    void PopClip() override {}
    void SetOrigin(int, int) override {}

  private:
    display::Font font_{"System", 13, display::kFontWeightNormal};
};

DecoderGeometry Geometry() {
    DecoderGeometry g;
    g.x0 = 0.0;
    g.sampleWidth = 2.0;
    // Distance in pixels from sample a forward to sample b at the 2 pixels of sampleWidth: 3 to 10
    // gives 14. It is zero when b is not ahead of a.
    g.entryDistance = [](int a, int b) { return a >= b ? 0.0 : (b - a) * 2.0; };
    return g;
}

// 4096 is 2048 samples at 2 pixels each, so the whole capture fits the cell.
constexpr display::Rect kCell{0, 0, 4096, 23};

void Boxes(benchmark::State& state, const AnnotationList& items) {
    int n = 0;
    // The comparison adds 1 for a box and 0 for other kinds.
    for (const auto& a : items) n += a.kind == AnnotationKind::Box;
    state.counters["boxes"] = n;
}

void BM_DecodeI2C(benchmark::State& state) {
    const CaptureBuffer capture = DenseI2C();
    const CI2CDecoder settings;
    for (auto _ : state) benchmark::DoNotOptimize(DecodeI2CAnnotations(capture, settings));
    // One more decode after the loop supplies the box count without adding to the measured time.
    Boxes(state, DecodeI2CAnnotations(capture, settings));
}
BENCHMARK(BM_DecodeI2C);

void BM_DecodeSPI(benchmark::State& state) {
    const CaptureBuffer capture = DenseSPI();
    const CSPIDecoder settings;
    for (auto _ : state) benchmark::DoNotOptimize(DecodeSPIAnnotations(capture, settings, 0));
    Boxes(state, DecodeSPIAnnotations(capture, settings, 0));
}
BENCHMARK(BM_DecodeSPI);

void BM_DecodeRS232(benchmark::State& state) {
    const CaptureBuffer capture = DenseRS232();
    const CRS232Decoder settings;
    for (auto _ : state) benchmark::DoNotOptimize(DecodeRS232Annotations(capture, settings, kRs232Period));
    Boxes(state, DecodeRS232Annotations(capture, settings, kRs232Period));
}
BENCHMARK(BM_DecodeRS232);

void BM_DrawI2CRow(benchmark::State& state) {
    const CaptureBuffer capture = DenseI2C();
    const CI2CDecoder settings;
    const DecoderGeometry g = Geometry();
    NullCanvas canvas;
    // Every pass decodes again before drawing, so this time includes the decoder's work.
    for (auto _ : state) DecodeI2C(canvas, kCell, capture, settings, g);
}
BENCHMARK(BM_DrawI2CRow);

void BM_DrawSPIRow(benchmark::State& state) {
    const CaptureBuffer capture = DenseSPI();
    const CSPIDecoder settings;
    const DecoderGeometry g = Geometry();
    NullCanvas canvas;
    for (auto _ : state) DecodeSPI(canvas, kCell, capture, settings, 0, g);
}
BENCHMARK(BM_DrawSPIRow);

void BM_DrawRS232Row(benchmark::State& state) {
    const CaptureBuffer capture = DenseRS232();
    const CRS232Decoder settings;
    const DecoderGeometry g = Geometry();
    NullCanvas canvas;
    for (auto _ : state) DecodeRS232(canvas, kCell, capture, settings, kRs232Period, g);
}
BENCHMARK(BM_DrawRS232Row);

}  // namespace
