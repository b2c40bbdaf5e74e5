// SPDX-License-Identifier: GPL-3.0-or-later
// I2C decoding of generated SCL/SDA captures into boxes and idle stretches.
#include <gtest/gtest.h>

#include <functional>

#include "AnnotationPrint.h"
#include "CaptureFixture.h"
#include "base/SignalTable.h"
#include "decode/I2CDecode.h"
#include "display/DecodedRowPlacement.h"

using fixture::CaptureFixture;
using fixture::I2CWriter;

namespace {

constexpr int kScl = 0;  // ACLK
constexpr int kSda = 2;  // A0
// Half an SCL period in samples: a bit takes 20, with SCL low for ten and high for ten.
constexpr int kHalf = 10;

CI2CDecoder Settings(int format = kFormatHex) {
    CI2CDecoder d;
    d.format = format;
    return d;
}

TEST(I2CDecode, WriteOfOneByteGivesEveryItemAtItsClockEdges) {
    CaptureFixture f;
    I2CWriter(f, kScl, kSda, 100, kHalf).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
    // SCL rises for bit k at 120 + 20k and falls ten samples later. The address box spans bits 0
    // to 6, from the rise at 120 to the fall at 250; bit 7 (260 to 270) gives Write and bit 8 the
    // ACK. Data bits 9 to 16 run from 300 to 450. For the STOP, SCL rises at 480 and SDA at 485.
    // Each low phase between boxes is an idle item, so the list has no gap up to 2048.
    const AnnotationList expected = {
        IdleItem(0, 100),   BoxItem(100, 110, "S"),     IdleItem(110, 120),  BoxItem(120, 250, "0x50h"),
        IdleItem(250, 260), BoxItem(260, 270, "Write"), IdleItem(270, 280),  BoxItem(280, 290, "ACK"),
        IdleItem(290, 300), BoxItem(300, 450, "0x3Ch"), IdleItem(450, 460),  BoxItem(460, 470, "ACK"),
        IdleItem(470, 480), BoxItem(480, 485, "P"),     IdleItem(485, 2048),
    };
    EXPECT_EQ(DecodeI2CAnnotations(f.buffer, Settings()), expected);
}

// One row of the table: `build` draws the waveform into a fresh capture, and `boxes` holds the box
// texts in order. Idle items are not listed.
struct I2CCase {
    const char* name;
    std::function<void(CaptureFixture&)> build;
    int format;
    std::vector<std::string> boxes;
};

class I2CCases : public ::testing::TestWithParam<I2CCase> {};

TEST_P(I2CCases, BoxTexts) {
    CaptureFixture f;
    GetParam().build(f);
    const AnnotationList items = DecodeI2CAnnotations(f.buffer, Settings(GetParam().format));
    EXPECT_EQ(BoxTexts(items), GetParam().boxes);
    // The texts say nothing about positions, so the items must also join end to end over the whole
    // capture.
    EXPECT_TRUE(Contiguous(items, kCaptureWords));
}

const I2CCase kI2CCases[] = {
    {"NoStart", [](CaptureFixture& f) { f.From(kScl, 0, 1).From(kSda, 0, 1); }, kFormatHex, {}},
    {"RepeatedStartWithRead",
     [](CaptureFixture& f) {
         I2CWriter(f, kScl, kSda, 50, kHalf)
             .Start()
             .Byte(0x50 << 1)
             .Byte(0x01)
             .RepeatedStart()
             .Byte((0x50 << 1) | 1)
             .Byte(0xA5, 1)
             .Stop();
     },
     kFormatHex,
     {"S", "0x50h", "Write", "ACK", "0x01h", "ACK", "Sr", "0x50h", "Read", "ACK", "0xA5h", "NACK", "P"}},
    {"AddressInBinary",
     [](CaptureFixture& f) { I2CWriter(f, kScl, kSda, 50, kHalf).Start().Byte(0x50 << 1).Stop(); },
     kFormatBinary,
     {"S", "01010000b", "Write", "ACK", "P"}},
    {"AddressInDecimal",
     [](CaptureFixture& f) { I2CWriter(f, kScl, kSda, 50, kHalf).Start().Byte(0x50 << 1).Stop(); },
     kFormatDecimal,
     {"S", "80", "Write", "ACK", "P"}},
    {"NackShownAsNack",
     [](CaptureFixture& f) { I2CWriter(f, kScl, kSda, 50, kHalf).Start().Byte(0x50 << 1, 1).Stop(); },
     kFormatHex,
     {"S", "0x50h", "Write", "NACK", "P"}},
    {"StartWithoutStopShowsItsBytes",
     [](CaptureFixture& f) { I2CWriter(f, kScl, kSda, 50, kHalf).Start().Byte(0x50 << 1).Byte(0x11); },
     kFormatHex,
     {"S", "0x50h", "Write", "ACK", "0x11h", "ACK"}},
    {"StartWithoutStopAfterACompleteTransfer",
     [](CaptureFixture& f) {
         // The second START is never closed. Its byte 0x22 is an address byte again: 0x22 >> 1 is
         // 0x11, and the low bit 0 means Write.
         I2CWriter(f, kScl, kSda, 50, kHalf).Start().Byte(0x50 << 1).Stop().Start().Byte(0x22);
     },
     kFormatHex,
     {"S", "0x50h", "Write", "ACK", "P", "S", "0x11h", "Write", "ACK"}},
    {"SdaChangesWhileSclLowIgnored",
     [](CaptureFixture& f) {
         // The clean transfer is drawn first and the glitches are laid over it. For k = 9 the
         // glitch covers 241 and 242, inside the low phase from 240 to 250 and before the bit's
         // own value is set at 245.
         I2CWriter w(f, kScl, kSda, 50, kHalf);
         w.Start().Byte(0x50 << 1).Byte(0x3C).Stop();
         // Glitches on SDA inside every SCL low phase of the data byte (bits at 50 + 15 + 20k).
         for (int k = 9; k < 18; ++k) f.Set(kSda, 50 + 15 + 20 * k - 4, 50 + 15 + 20 * k - 2, 1);
     },
     kFormatHex,
     {"S", "0x50h", "Write", "ACK", "0x3Ch", "ACK", "P"}},
    {"StopInsideAByteDropsTheByte",
     [](CaptureFixture& f) {
         // Three data bits are too few for a byte, so they leave no box between the address ACK
         // and P.
         I2CWriter w(f, kScl, kSda, 50, kHalf);
         w.Start().Byte(0x50 << 1).Bit(1).Bit(0).Bit(1).Stop();
     },
     kFormatHex,
     {"S", "0x50h", "Write", "ACK", "P"}},
    {"TwoTransfers",
     [](CaptureFixture& f) {
         // The address sits in the upper seven bits of its byte, and the low bit is 1 for a read.
         I2CWriter(f, kScl, kSda, 20, kHalf)
             .Start()
             .Byte(0x10 << 1)
             .Stop()
             .Start()
             .Byte((0x11 << 1) | 1)
             .Byte(0xFF)
             .Stop();
     },
     kFormatHex,
     {"S", "0x10h", "Write", "ACK", "P", "S", "0x11h", "Read", "ACK", "0xFFh", "ACK", "P"}},
    {"StartInTheLastSamples",
     [](CaptureFixture& f) { f.From(kScl, 0, 1).From(kSda, 0, 1).From(kSda, 2047, 0); },
     kFormatHex,
     {}},
};

// GoogleTest builds each test name from the case name, so the names must be unique and hold just
// letters and digits.
INSTANTIATE_TEST_SUITE_P(I2C, I2CCases, ::testing::ValuesIn(kI2CCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(I2CDecode, SdaChangeWhileSclHighIsACondition) {
    // SDA rising while SCL is high in the middle of the address byte is a STOP there.
    CaptureFixture f;
    I2CWriter w(f, kScl, kSda, 50, kHalf);
    w.Start().Bit(0).Bit(1);
    // Two bits after the START at 50 the writer stands at 105, so `rise` is 95, the middle of the
    // high phase from 90 to 100.
    const int rise = w.Position() - kHalf;  // inside the last SCL high phase, SDA is 1 there
    f.Set(kSda, rise - 3, rise, 0);         // SDA low, then back up while SCL stays high
    // The writer carries on after the forced STOP. With no new START, its remaining edges must
    // give no boxes, and the idle item runs from 95 to the end.
    w.Bit(0).Stop();
    // SDA falls at 92 (a repeated START: idle up to it) and rises at 95 (the STOP).
    const AnnotationList expected = {IdleItem(0, 50),  BoxItem(50, 60, "S"), IdleItem(60, 70),
                                     IdleItem(70, 92), BoxItem(92, 95, "P"), IdleItem(95, 2048)};
    EXPECT_EQ(DecodeI2CAnnotations(f.buffer, Settings()), expected);
}

// A compressed capture is walked pair by pair: each pair is one entry.
TEST(I2CDecode, CompressedCaptureWalksPairs) {
    CaptureFixture plain;
    I2CWriter(plain, kScl, kSda, 40, 4).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
    // Same waveform, but item positions now count pairs, which is why the check below ends at
    // kCapturePairs and not at kCaptureWords.
    const CaptureBuffer packed = fixture::Packed(plain.buffer);
    const AnnotationList items = DecodeI2CAnnotations(packed, Settings());
    EXPECT_EQ(BoxTexts(items), (std::vector<std::string>{"S", "0x50h", "Write", "ACK", "0x3Ch", "ACK", "P"}));
    EXPECT_TRUE(Contiguous(items, kCapturePairs));
}

TEST(I2CDecode, PlacementAccumulatesEntryDistances) {
    const AnnotationList items = {IdleItem(0, 3), BoxItem(3, 7, "S"), IdleItem(7, 2048)};
    DecoderGeometry g;
    g.x0 = 10.0;
    g.entryDistance = [](int a, int b) { return (b - a) * 0.3; };
    const auto spans = PlaceI2CAnnotations(items, g);
    ASSERT_EQ(spans.size(), 3u);
    // The expected x is summed in the same steps as the placement: 3, 4, then 2041 entries of 0.3.
    // Exact comparison depends on that order, as a single product over 2048 entries could round
    // differently.
    double x = 10.0;
    x += 3 * 0.3;
    EXPECT_EQ(spans[0].xStart, 10.0);
    EXPECT_EQ(spans[0].xEnd, x);
    EXPECT_EQ(spans[1].xStart, x);
    x += 4 * 0.3;
    EXPECT_EQ(spans[1].xEnd, x);
    x += 2041 * 0.3;
    EXPECT_EQ(spans[2].xEnd, x);
}

}  // namespace
