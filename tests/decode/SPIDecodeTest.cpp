// SPDX-License-Identifier: GPL-3.0-or-later
// SPI decoding of generated clock, chip-select and data captures.
#include <gtest/gtest.h>

#include <bitset>

#include "AnnotationPrint.h"
#include "CaptureFixture.h"
#include "decode/AnnotationText.h"
#include "decode/SPIDecode.h"
#include "display/DecodedRowPlacement.h"

using fixture::CaptureFixture;

namespace {

constexpr int kClk = 0;   // ACLK
constexpr int kCs = 2;    // A0
constexpr int kMosi = 4;  // A1
constexpr int kMiso = 6;  // A2
constexpr int kPeriod = 8;

// One frame: CS at `csActive` from `start` for 2 + bits × period samples; the clock idles
// low and is high in the middle half of each period; data bit k is valid through period k.
// With `dataOnlyWhileHigh` the data line shows the inverse outside the clock's high phase.
int WriteFrame(CaptureFixture& f, int start, const std::string& bits, int csActive = 0,
               int dataSignal = kMosi, bool dataOnlyWhileHigh = false) {
    const int end = start + 2 + static_cast<int>(bits.size()) * kPeriod;
    f.Set(kCs, start, end, csActive);
    for (std::size_t k = 0; k < bits.size(); ++k) {
        const int p = start + 1 + static_cast<int>(k) * kPeriod;
        const int d = bits[k] == '1';
        const int rise = p + kPeriod / 4, fall = p + 3 * kPeriod / 4;
        f.Set(dataSignal, p, p + kPeriod, dataOnlyWhileHigh ? !d : d);
        f.Set(kClk, rise, fall, 1);
        if (dataOnlyWhileHigh) f.Set(dataSignal, rise, fall, d);
    }
    return end;
}

CaptureFixture Idle(int csIdle = 1) {
    CaptureFixture f;
    f.From(kCs, 0, csIdle);
    return f;
}

CSPIDecoder Settings() {
    return CSPIDecoder{};
}

TEST(SPIDecode, CsNeverActiveIsOneIdleStretch) {
    CaptureFixture f = Idle();
    EXPECT_EQ(DecodeSPIAnnotations(f.buffer, Settings(), 0), (AnnotationList{IdleItem(0, 2048)}));
}

TEST(SPIDecode, FrameSpansTheWholeCsStretch) {
    CaptureFixture f = Idle();
    const int end = WriteFrame(f, 100, "11000000");
    EXPECT_EQ(DecodeSPIAnnotations(f.buffer, Settings(), 0),
              (AnnotationList{IdleItem(0, 100), BoxItem(100, end, "0xC0"), IdleItem(end, 2048)}));
}

struct SpiCase {
    const char* name;
    std::string bits;
    int lsbFirst;
    int frameLength;
    int mode;
    bool dataOnlyWhileHigh;
    std::vector<std::string> boxes;
};

class SpiCases : public ::testing::TestWithParam<SpiCase> {};

TEST_P(SpiCases, Value) {
    const SpiCase& c = GetParam();
    CaptureFixture f = Idle();
    WriteFrame(f, 300, c.bits, 0, kMosi, c.dataOnlyWhileHigh);
    CSPIDecoder s = Settings();
    s.lsbFirst = c.lsbFirst;
    s.frameLength = c.frameLength;
    s.mode = c.mode;
    const AnnotationList items = DecodeSPIAnnotations(f.buffer, s, 0);
    EXPECT_EQ(BoxTexts(items), c.boxes);
    EXPECT_TRUE(Contiguous(items, kCaptureWords));
}

const SpiCase kSpiCases[] = {
    {"MsbFirst", "11000000", 0, 8, 0, false, {"0xC0"}},
    {"LsbFirst", "11000000", 1, 8, 0, false, {"0x3"}},
    // Bits beyond the last whole frame show as one more box, marked incomplete.
    {"FrameLengthMismatchShowsTheRestIncomplete", "11000000", 0, 7, 0, false, {"0x60", "0x0?"}},
    {"TooFewPeriodsIsOneIncompleteBox", "1100000", 0, 8, 0, false, {"0x60?"}},
    {"IncompleteRestLsbFirst", "110", 1, 8, 0, false, {"0x3?"}},
    {"SixteenBits", "1010010111110000", 0, 16, 0, false, {"0xA5F0"}},
    {"FourBitsLsbFirst", "0001", 1, 4, 0, false, {"0x8"}},
    // The data is valid only while the clock is high: mode 0 reads it after the rising
    // edge, mode 1 after the falling edge, where it shows the inverse.
    {"Mode0SamplesAfterFirstTransition", "11000000", 0, 8, 0, true, {"0xC0"}},
    {"Mode1SamplesAfterSecondTransition", "11000000", 0, 8, 1, true, {"0x3F"}},
    {"Mode2LikeMode0", "11000000", 0, 8, 2, true, {"0xC0"}},
    {"Mode3LikeMode1", "11000000", 0, 8, 3, true, {"0x3F"}},
    // A whole number of frames under one chip select: one box each, in order.
    {"TwoFramesInOneStretch", "1100000000000011", 0, 8, 0, false, {"0xC0", "0x3"}},
    {"ThreeFramesLsbFirstMode1", "100001001100", 1, 4, 1, true, {"0xE", "0xD", "0xC"}},
    {"OneAndAHalfFramesShowTheHalfIncomplete", "110000001100", 0, 8, 0, false, {"0xC0", "0xC?"}},
};

INSTANTIATE_TEST_SUITE_P(SPI, SpiCases, ::testing::ValuesIn(kSpiCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SPIDecode, CsActiveHighDecodesHighStretches) {
    CaptureFixture f = Idle(0);
    const int end = WriteFrame(f, 50, "00000011", 1);
    CSPIDecoder s = Settings();
    s.csActiveLow = 0;
    EXPECT_EQ(DecodeSPIAnnotations(f.buffer, s, 0),
              (AnnotationList{IdleItem(0, 50), BoxItem(50, end, "0x3"), IdleItem(end, 2048)}));
    // With the default active-low CS only the clock-free low stretches around it count.
    EXPECT_EQ(BoxTexts(DecodeSPIAnnotations(f.buffer, Settings(), 0)), std::vector<std::string>{});
}

TEST(SPIDecode, SeveralFramesAtTheirStretches) {
    CaptureFixture f = Idle();
    const std::string frames[] = {"00000001", "00000010", "11111111", "10000000", "01010101"};
    AnnotationList expected;
    int at = 10, prevEnd = 0;
    const char* texts[] = {"0x1", "0x2", "0xFF", "0x80", "0x55"};
    for (int i = 0; i < 5; ++i) {
        const int end = WriteFrame(f, at, frames[i]);
        expected.push_back(IdleItem(prevEnd, at));
        expected.push_back(BoxItem(at, end, texts[i]));
        prevEnd = end;
        at = end + 7 + 13 * i;
    }
    expected.push_back(IdleItem(prevEnd, 2048));
    EXPECT_EQ(DecodeSPIAnnotations(f.buffer, Settings(), 0), expected);
}

TEST(SPIDecode, MisoChannelReadsTheSecondDataSignal) {
    CaptureFixture f = Idle();
    WriteFrame(f, 100, "11110000", 0, kMiso);
    EXPECT_EQ(BoxTexts(DecodeSPIAnnotations(f.buffer, Settings(), 1)), std::vector<std::string>{"0xF0"});
    EXPECT_EQ(BoxTexts(DecodeSPIAnnotations(f.buffer, Settings(), 0)), std::vector<std::string>{"0x0"});
}

TEST(SPIDecode, OddTransitionCountShiftsTheNextStretch) {
    // The transition count runs on across stretches: a stray clock rise inside an earlier
    // stretch (one bit, an incomplete frame) makes the next frame sample once at its start
    // and then on its falling edges.
    CaptureFixture clean = Idle();
    WriteFrame(clean, 100, "11000000", 0, kMosi, true);
    EXPECT_EQ(BoxTexts(DecodeSPIAnnotations(clean.buffer, Settings(), 0)), std::vector<std::string>{"0xC0"});

    CaptureFixture f = Idle();
    f.Set(kCs, 20, 30, 0).Set(kClk, 25, 40, 1);  // rises inside CS, falls after it
    WriteFrame(f, 100, "11000000", 0, kMosi, true);
    CSPIDecoder nine = Settings();
    nine.frameLength = 9;
    EXPECT_EQ(BoxTexts(DecodeSPIAnnotations(f.buffer, Settings(), 0)),
              (std::vector<std::string>{"0x0?", "0x1F", "0x1?"}));
    // Nine samples: the inverse of the first bit at the stretch's start, then each bit's
    // inverse after its falling edge.
    EXPECT_EQ(BoxTexts(DecodeSPIAnnotations(f.buffer, nine, 0)), (std::vector<std::string>{"0x0?", "0x3F"}));
}

TEST(SPIDecode, StretchReachingTheEndEndsOneEntryEarly) {
    // The run holding the last entry is never closed, so the stretch covers up to 2046.
    CaptureFixture f = Idle();
    WriteFrame(f, 1900, "11000000");
    f.From(kCs, 1900, 0);
    EXPECT_EQ(DecodeSPIAnnotations(f.buffer, Settings(), 0),
              (AnnotationList{IdleItem(0, 1900), BoxItem(1900, 2047, "0xC0"), IdleItem(2047, 2048)}));
}

// A display driver's 16-bit words, one per stretch, then a stretch cut by the end of the
// capture after five whole words and half of a sixth: every whole word in order, then the
// half word as one box marked incomplete.
TEST(SPIDecode, StretchCutByTheCaptureEndShowsEveryWholeFrame) {
    CaptureFixture f = Idle();
    CSPIDecoder s = Settings();
    s.frameLength = 16;
    const int end1 = WriteFrame(f, 100, "0000110000000001");
    const int end2 = WriteFrame(f, 300, "0000111100000000");
    std::string cut;
    for (unsigned k = 1; k <= 5; ++k) cut += std::bitset<16>(k << 8).to_string();
    cut += "10100101";
    constexpr int kCut = 1300;
    WriteFrame(f, kCut, cut);
    f.From(kCs, kCut, 0);

    AnnotationList expected = {IdleItem(0, 100), BoxItem(100, end1, "0xC01"), IdleItem(end1, 300),
                               BoxItem(300, end2, "0xF00"), IdleItem(end2, kCut)};
    constexpr int kWord = 16 * kPeriod;
    const int firstPeriod = kCut + 1 + kPeriod / 4;  // the first rising edge of a word
    for (int k = 0; k < 5; ++k)
        expected.push_back(BoxItem(k == 0 ? kCut : firstPeriod + k * kWord, firstPeriod + (k + 1) * kWord,
                                   HexValueText(static_cast<std::uint32_t>((k + 1) << 8))));
    expected.push_back(BoxItem(firstPeriod + 5 * kWord, kCaptureWords - 1, "0xA5?"));
    expected.push_back(IdleItem(kCaptureWords - 1, kCaptureWords));
    EXPECT_EQ(DecodeSPIAnnotations(f.buffer, s, 0), expected);
}

// A compressed capture is walked pair by pair; the frame's stretch is given in pairs.
TEST(SPIDecode, CompressedCaptureWalksPairs) {
    CaptureFixture f = Idle();
    WriteFrame(f, 100, "11000000");
    const CaptureBuffer packed = fixture::Packed(f.buffer);
    const AnnotationList items = DecodeSPIAnnotations(packed, Settings(), 0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], IdleItem(0, 1));  // pair 0 holds samples 0 … 99, CS high
    EXPECT_EQ(items[1].text, "0xC0");
    EXPECT_EQ(items[2].endEntry, kCapturePairs);
}

TEST(SPIDecode, PlacementClosesAtTheCaptureEnd) {
    const AnnotationList items = {IdleItem(0, 5), BoxItem(5, 9, "0x1"), IdleItem(9, 2048)};
    DecoderGeometry g;
    g.x0 = 3.0;
    g.entryDistance = [](int a, int b) { return (b - a) * 0.1; };
    const auto spans = PlaceSPIAnnotations(items, g);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[1].xStart, 3.0 + 5 * 0.1);
    EXPECT_EQ(spans[1].xEnd, 3.0 + 5 * 0.1 + 4 * 0.1);
    EXPECT_EQ(spans[2].xStart, spans[1].xEnd);
    EXPECT_EQ(spans[2].xEnd, 3.0 + 2048 * 0.1);
}

}  // namespace
