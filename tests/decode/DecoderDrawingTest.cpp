// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded rows drawn on the recording canvas: value boxes and idle lines at the x positions
// the entry distance gives, in the decoder's colour.
#include <gtest/gtest.h>

#include <cmath>

#include "CaptureFixture.h"
#include "DecodeAndDraw.h"
#include "base/RecordingCanvas.h"
#include "decode/I2CDecode.h"
#include "decode/RS232Decode.h"
#include "decode/SPIDecode.h"

using display::RecordingCanvas;
using Op = display::RecordingCanvas::Op;
using fixture::CaptureFixture;

namespace {

constexpr display::Rect kCell{0, 100, 6000, 130};  // mid-height y = 115, box top 106, bottom 124
constexpr int kMid = 115;
constexpr display::Colour kColour = display::Rgb(10, 200, 30);

DecoderGeometry PlainGeometry(double x0, double w) {
    DecoderGeometry g;
    g.x0 = x0;
    g.sampleWidth = w;
    g.entryDistance = [w](int a, int b) { return a >= b ? 0.0 : (b - a) * w; };
    return g;
}

struct TextAt {
    std::string text;
    int left;
    int right;
    bool operator==(const TextAt&) const = default;
};

void PrintTo(const TextAt& t, std::ostream* os) {
    *os << '"' << t.text << "\" " << t.left << ".." << t.right;
}

std::vector<TextAt> Texts(const RecordingCanvas& c) {
    std::vector<TextAt> out;
    for (const auto& call : c.Of(Op::Text)) out.push_back({call.text, call.r.left, call.r.right});
    return out;
}

// Every line is drawn with the decoder's pen; returns the idle lines (the horizontal lines
// at mid-height that are not box edges) as (x1, x2).
std::vector<std::pair<int, int>> IdleLines(const RecordingCanvas& c) {
    std::vector<std::pair<int, int>> out;
    for (const auto& call : c.Of(Op::Line)) {
        EXPECT_EQ(call.colour, kColour);
        if (call.r.top == kMid && call.r.bottom == kMid) out.push_back({call.r.left, call.r.right});
    }
    return out;
}

TEST(DecoderDrawing, I2CBoxesFollowTheEntryDistance) {
    CaptureFixture f;
    fixture::I2CWriter(f, 0, 2, 100, 10).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
    CI2CDecoder s;
    s.colour = kColour;
    RecordingCanvas canvas;
    DecodeI2C(canvas, kCell, f.buffer, s, PlainGeometry(4.0, 5.5));
    // x of entry e is 4 + 5.5 e; slant 1.1; the text runs from trunc(a + 1.1) to trunc(b).
    auto x = [](int e) { return 4.0 + 5.5 * e; };
    auto t = [&](const char* text, int a, int b) {
        return TextAt{text, static_cast<int>(x(a) + 1.1), static_cast<int>(x(b))};
    };
    EXPECT_EQ(
        Texts(canvas),
        (std::vector<TextAt>{t("S", 100, 110), t("0x50h", 120, 250), t("Write", 260, 270), t("ACK", 280, 290),
                             t("0x3Ch", 300, 450), t("ACK", 460, 470), t("P", 480, 485)}));
    const auto idle = IdleLines(canvas);
    ASSERT_FALSE(idle.empty());
    EXPECT_EQ(idle.front(), (std::pair<int, int>{4, static_cast<int>(x(100))}));
    EXPECT_EQ(idle.back(), (std::pair<int, int>{static_cast<int>(x(485)), static_cast<int>(x(2048))}));
    // The "0x50h" box outline: six edges from its left tip, top and bottom at 0.2 and 0.8.
    const auto lines = canvas.Of(Op::Line);
    const auto tip = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.r.left == static_cast<int>(x(120)) && l.r.top == kMid && l.r.bottom == 106;
    });
    ASSERT_NE(tip, lines.end());
    EXPECT_EQ((tip + 1)->r,
              (display::Rect{static_cast<int>(x(120) + 1.1), 106, static_cast<int>(x(250) - 1.1), 106}));

    // Zoomed out, the one-bit boxes are too narrow for their texts and stay empty.
    RecordingCanvas narrow;
    DecodeI2C(narrow, kCell, f.buffer, s, PlainGeometry(4.0, 1.5));
    std::vector<std::string> shown;
    for (const auto& text : Texts(narrow)) shown.push_back(text.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"S", "0x50h", "0x3Ch"}));
}

TEST(DecoderDrawing, I2CCompressedBoxesSpanTheirPairs) {
    // Pairs of one sample each, except that every pair is 3 samples long from pair 200 on.
    CaptureFixture f;
    fixture::I2CWriter(f, 0, 2, 100, 10).Start().Byte(0x50 << 1).Stop();
    CaptureBuffer packed;
    packed.Reset();
    for (int p = 0; p < kCapturePairs; ++p) {
        packed.words[static_cast<std::size_t>(2 * p)] = f.buffer.words[static_cast<std::size_t>(p)];
        packed.words[static_cast<std::size_t>(2 * p + 1)] = p >= 200 ? 2 : 0;
    }
    packed.compressed = 1;
    packed.RecountSamples();
    DecoderGeometry g;
    g.x0 = 0.0;
    g.sampleWidth = 1.0;
    auto len = [](int k) { return k >= 200 && k < kCapturePairs ? 3.0 : 1.0; };
    g.entryDistance = [&](int a, int b) {
        double d = 0;
        for (int k = a; k < b; ++k) d += len(k);
        return d;
    };
    CI2CDecoder s;
    s.colour = kColour;
    RecordingCanvas canvas;
    DecodeI2C(canvas, kCell, packed, s, g);
    // The address box covers pairs 120 … 249: 80 pairs of 1 and 50 pairs of 3 samples.
    const auto texts = Texts(canvas);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], (TextAt{"0x50h", 120, 120 + 80 + 150}));
    EXPECT_EQ(IdleLines(canvas).back().second, static_cast<int>(g.entryDistance(0, kCapturePairs)));
}

TEST(DecoderDrawing, SPIFrameBoxSpansItsStretch) {
    CaptureFixture f;
    f.From(2, 0, 1).Set(2, 100, 166, 0);  // CS low over 8 periods of 8 samples
    for (int k = 0; k < 8; ++k) {
        const int p = 101 + 8 * k;
        f.Set(0, p + 2, p + 6, 1);
        f.Set(4, p, p + 8, k < 2);
    }
    CSPIDecoder s;
    s.channelColour = {kColour, display::Rgb(1, 2, 3)};
    RecordingCanvas canvas;
    DecodeSPI(canvas, kCell, f.buffer, s, 0, PlainGeometry(2.0, 0.7));
    EXPECT_EQ(Texts(canvas), (std::vector<TextAt>{{"0xC0", static_cast<int>(2.0 + 70.0 + 0.14),
                                                   static_cast<int>(2.0 + 166 * 0.7)}}));
    EXPECT_EQ(IdleLines(canvas), (std::vector<std::pair<int, int>>{{2, static_cast<int>(2.0 + 70.0)},
                                                                   {static_cast<int>(2.0 + 166 * 0.7),
                                                                    static_cast<int>(2.0 + 2048 * 0.7)}}));
}

TEST(DecoderDrawing, RS232FrameAndEmptyCompressedRow) {
    CaptureFixture f;
    fixture::WriteRS232Frame(f, 0, 200, 100, "10000010", "1", 1);
    CRS232Decoder s;
    s.colour = kColour;
    const double period = 1.0 / (100 * 9600.0);  // 100 samples per bit
    RecordingCanvas canvas;
    DecodeRS232(canvas, kCell, f.buffer, s, period, PlainGeometry(3.0, 0.5));
    // x of sample n is 3 + 0.5 n; boxes S, value, V, P from sample 200 on.
    auto at = [](int n) { return 3.0 + 0.5 * n; };
    auto t = [&](const char* text, int a, int b) {
        return TextAt{text, static_cast<int>(at(a) + 0.1), static_cast<int>(at(b))};
    };
    EXPECT_EQ(Texts(canvas), (std::vector<TextAt>{t("S", 200, 300), t("0x41", 300, 1100), t("V", 1100, 1200),
                                                  t("P", 1200, 1300)}));
    EXPECT_EQ(IdleLines(canvas),
              (std::vector<std::pair<int, int>>{{3, static_cast<int>(at(200))},
                                                {static_cast<int>(at(1300)), static_cast<int>(at(2048))}}));

    f.buffer.compressed = 1;
    f.buffer.RecountSamples();
    RecordingCanvas empty;
    DecodeRS232(empty, kCell, f.buffer, s, period, PlainGeometry(3.0, 0.5));
    EXPECT_TRUE(empty.Calls().empty());
}

}  // namespace
