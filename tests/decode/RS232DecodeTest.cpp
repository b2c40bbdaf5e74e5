// SPDX-License-Identifier: GPL-3.0-or-later
// RS232 decoding of generated line captures (read inverted: idle 0, start bit 1).
#include <gtest/gtest.h>

#include "AnnotationPrint.h"
#include "CaptureFixture.h"
#include "decode/RS232Decode.h"
#include "display/DecodedRowPlacement.h"

using fixture::CaptureFixture;
using fixture::WriteRS232Frame;

namespace {

constexpr int kLine = 0;  // ACLK

// A sample period that gives a bit time of `samples` samples at 9600 baud, a whole number:
// the frames' boxes then lie where whole bits of that many samples put them.
double PeriodFor(int samples) {
    // PeriodFor(100) is 1/960000 s, and a 9600 baud bit then lasts 100 samples. The helper fits
    // only settings left at 9600 baud.
    return 1.0 / (samples * 9600.0);
}

// The first and third arguments are list indices, not counts: data index 0 means 5 bits, 2 means 7
// and 3 means 8; stop index 0 means one stop bit and 1 means two. The defaults therefore describe
// a frame of 11 bits: start, 8 data, odd parity, stop.
CRS232Decoder Settings(int dataBitsIndex = 3, int parity = kParityOdd, int stopBitsIndex = 0,
                       int msbFirst = 0) {
    CRS232Decoder d;
    d.dataBitsIndex = dataBitsIndex;
    d.parity = parity;
    d.stopBitsIndex = stopBitsIndex;
    d.msbFirst = msbFirst;
    return d;
}

struct BitCase {
    double period;
    int baud;
    std::int64_t samplesPerBit;
};

// The quotient is cut, not rounded: at 1 us and 256000 baud a bit lasts 3.9 samples and the result
// is 3. A bit shorter than one sample gives 0, while a period of 0 gives the separate value
// kRS232NoFrameFits, so callers must tell the two apart.
TEST(RS232Decode, SamplesPerBit) {
    const BitCase cases[] = {
        {1e-6, 9600, 104},
        {2e-9, 9600, 52083},
        {1e-6, 256000, 3},
        {1e-3, 9600, 0},  // baud above the sample rate
        {0.0, 9600, kRS232NoFrameFits},
        {static_cast<float>(1.28e-6), 115200, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RS232SamplesPerBit(c.period, c.baud), c.samplesPerBit)
            << c.period << " s, " << c.baud << " baud";
}

TEST(RS232Decode, FrameWithOddParityGivesFourBoxes) {
    CaptureFixture f;
    // Two ones in the data plus a parity bit of 1 make three, which is odd, so the check passes.
    // The 11 bits of 100 samples fill 200 to 1300.
    WriteRS232Frame(f, kLine, 200, 100, "10000010", "1", 1);  // 0x41 LSB first, two ones
    const AnnotationList expected = {IdleItem(0, 200),           BoxItem(200, 300, "S"),
                                     BoxItem(300, 1100, "0x41"), BoxItem(1100, 1200, "V"),
                                     BoxItem(1200, 1300, "P"),   IdleItem(1300, 2048)};
    EXPECT_EQ(DecodeRS232Annotations(f.buffer, Settings(), PeriodFor(100)), expected);
}

// An empty parityBit writes a frame without one. An empty boxes list means that no frame may be
// drawn at all, not even its start box.
struct FrameCase {
    const char* name;
    CRS232Decoder settings;
    std::string data;
    std::string parityBit;
    int stopBits;
    std::vector<std::string> boxes;
};

class FrameCases : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameCases, Boxes) {
    const FrameCase& c = GetParam();
    CaptureFixture f;
    WriteRS232Frame(f, kLine, 100, 100, c.data, c.parityBit, c.stopBits);
    EXPECT_EQ(BoxTexts(DecodeRS232Annotations(f.buffer, c.settings, PeriodFor(100))), c.boxes);
}

const FrameCase kFrameCases[] = {
    {"LsbFirst", Settings(3, kParityNone), "10000000", "", 1, {"S", "0x1", "P"}},
    {"MsbFirst", Settings(3, kParityNone, 0, 1), "10000000", "", 1, {"S", "0x80", "P"}},
    {"MsbFirstKeepsAllEightBits", Settings(3, kParityNone, 0, 1), "11000001", "", 1, {"S", "0xC1", "P"}},
    // A wrong parity bit still draws the frame, its parity box marked.
    {"OddParityWrongIsMarked", Settings(3, kParityOdd), "00000000", "0", 1, {"S", "0x0", "V!", "P"}},
    {"EvenParityRight", Settings(3, kParityEven), "00000000", "0", 1, {"S", "0x0", "V", "P"}},
    {"EvenParityWrongIsMarked", Settings(3, kParityEven), "00000000", "1", 1, {"S", "0x0", "V!", "P"}},
    // The frame at 100 fails its check: it is drawn, and the rise after its first data bit
    // is not taken for a start.
    {"ParityErrorDataNotTakenForANewStart",
     Settings(3, kParityEven),
     "10000000",
     "0",
     1,
     {"S", "0x1", "V!", "P"}},
    {"NoParityDrawsEveryFrame", Settings(3, kParityNone), "11111111", "", 1, {"S", "0xFF", "P"}},
    {"FiveBitsTwoStopBits", Settings(0, kParityNone, 1), "10110", "", 2, {"S", "0xD", "P"}},
    {"SevenBitsEvenParity", Settings(2, kParityEven), "1010000", "0", 1, {"S", "0x5", "V", "P"}},
};

INSTANTIATE_TEST_SUITE_P(RS232, FrameCases, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RS232Decode, TwoStopBitsWidenTheStopBox) {
    CaptureFixture f;
    WriteRS232Frame(f, kLine, 100, 100, "10110", "", 2);
    const AnnotationList items =
        DecodeRS232Annotations(f.buffer, Settings(0, kParityNone, 1), PeriodFor(100));
    // Idle, start, data, stop and idle make five items, as no parity box appears without parity.
    // Start and five data bits end at 700, and the two stop bits share one box up to 900.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[3], BoxItem(700, 900, "P"));
}

TEST(RS232Decode, TwoFramesEachShowTheirOwnValue) {
    CaptureFixture f;
    WriteRS232Frame(f, kLine, 100, 50, "11111111", "1", 1);
    // The first frame ends at 100 + 11 × 50 = 650, so one bit time of idle line separates the two.
    // Both parity bits make the count of ones odd: 8 + 1 and 1 + 0.
    WriteRS232Frame(f, kLine, 700, 50, "10000000", "0", 1);
    EXPECT_EQ(BoxTexts(DecodeRS232Annotations(f.buffer, Settings(), PeriodFor(50))),
              (std::vector<std::string>{"S", "0xFF", "V", "P", "S", "0x1", "V", "P"}));
}

// "1 2 3 4" back to back at 115200 baud, 8O1, the parity bit of "2" wrong: "2" is shown
// with its parity marked, and "3" is found after its stop bit, not inside its data bits.
TEST(RS232Decode, ParityErrorFrameIsDrawnAndTheSearchResumesAfterIt) {
    constexpr int kBit = 20;
    constexpr int kBaud115200 = 13;
    CaptureFixture f;
    const char* const bytes[] = {"10001100", "01001100", "11001100", "00101100"};  // LSB first
    const char* const parity[] = {"0", "1", "1", "0"};                             // "2" should be 0
    for (int k = 0; k < 4; ++k) WriteRS232Frame(f, kLine, 100 + k * 11 * kBit, kBit, bytes[k], parity[k], 1);
    CRS232Decoder s = Settings();
    s.baudIndex = kBaud115200;
    const AnnotationList items = DecodeRS232Annotations(f.buffer, s, 1.0 / (kBit * 115200.0));
    EXPECT_EQ(BoxTexts(items), (std::vector<std::string>{"S", "0x31", "V", "P", "S", "0x32", "V!", "P", "S",
                                                         "0x33", "V", "P", "S", "0x34", "V", "P"}));
    ASSERT_GE(items.size(), 8u);
    EXPECT_EQ(items[5], BoxItem(100 + 11 * kBit, 100 + 12 * kBit, "S"));
    EXPECT_EQ(items[7], BoxItem(100 + 20 * kBit, 100 + 21 * kBit, "V!"));
    EXPECT_TRUE(Contiguous(items, kCaptureWords));
}

TEST(RS232Decode, NoFrameFitsAtTwoNanoseconds) {
    CaptureFixture f;
    WriteRS232Frame(f, kLine, 100, 100, "10000000", "0", 1);
    // At 2 ns one bit takes 52083 samples, far more than the 2048 of the capture. The row is still
    // covered, by a single idle item.
    EXPECT_EQ(DecodeRS232Annotations(f.buffer, Settings(), 2e-9), (AnnotationList{IdleItem(0, 2048)}));
}

TEST(RS232Decode, BaudAboveTheSampleRateGivesFramesWithoutWidth) {
    // 9600 baud at 10 ms: a hundredth of a sample per bit. Every rise is a frame of at most
    // one sample, and the scan still reaches the end of the capture.
    CaptureFixture f;
    for (int at = 10; at < kCaptureWords; at += 4) f.Set(kLine, at, at + 2, 1);
    const AnnotationList items = DecodeRS232Annotations(f.buffer, Settings(3, kParityNone), 1e-2);
    ASSERT_GT(items.size(), 1u);
    for (const auto& item : items) {
        if (item.kind != AnnotationKind::Box) continue;
        EXPECT_LE(item.endEntry - item.firstEntry, 1) << item;
    }
    // With a bit time of 0 samples a frame does not move the scan forward by itself, so reaching
    // the last entry shows that the scan advances anyway.
    EXPECT_EQ(items.back().endEntry, kCaptureWords);
}

TEST(RS232Decode, FrameThatRunsPastTheEndIsSkipped) {
    CaptureFixture f;
    // The data also makes a rise at 1200, but a frame from there would need samples up to 2300, so
    // it is skipped as well.
    WriteRS232Frame(f, kLine, 1000, 100, "10000000", "0", 1);  // needs samples up to 2100
    EXPECT_EQ(DecodeRS232Annotations(f.buffer, Settings(), PeriodFor(100)),
              (AnnotationList{IdleItem(0, 2048)}));
}

TEST(RS232Decode, LastFittingFrameMayEndAfterTheCapture) {
    // i + F·S = 2048 exactly: the frame's boxes start at i + 1 and end at 2049.
    CaptureFixture f;
    WriteRS232Frame(f, kLine, 949, 100, "10000000", "0", 1);
    const AnnotationList items = DecodeRS232Annotations(f.buffer, Settings(), PeriodFor(100));
    EXPECT_EQ(BoxTexts(items), (std::vector<std::string>{"S", "0x1", "V", "P"}));
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2], BoxItem(1949, 2049, "P"));
    EXPECT_EQ(items.back(), IdleItem(2049, 2048));
}

TEST(RS232Decode, CompressedCaptureGivesNothing) {
    CaptureFixture f;
    WriteRS232Frame(f, kLine, 100, 100, "10000000", "0", 1);
    f.buffer.compressed = 1;
    f.buffer.RecountSamples();
    // The list is empty, without the idle item that a plain capture with no frames gets.
    EXPECT_TRUE(DecodeRS232Annotations(f.buffer, Settings(), PeriodFor(100)).empty());
}

// The ends are compared exactly, so x has to be built with the same additions in the same order:
// 0.3 has no exact binary form, and three additions of it need not equal 3 * 0.3. Idle stretches
// grow sample by sample, boxes by whole steps.
TEST(RS232Decode, PlacementAddsWidthsAsTheScanDoes) {
    const AnnotationList items = {IdleItem(0, 3),      BoxItem(3, 5, "S"),   BoxItem(5, 9, "0x1"),
                                  BoxItem(9, 11, "V"), BoxItem(11, 15, "P"), IdleItem(15, 20),
                                  IdleItem(20, 2048)};
    DecoderGeometry g;
    g.x0 = 7.0;
    g.sampleWidth = 0.3;
    const auto spans = PlaceRS232Annotations(items, g, 2);
    ASSERT_EQ(spans.size(), items.size());
    double x = 7.0;
    for (int i = 0; i < 3; ++i) x += 0.3;
    EXPECT_EQ(spans[0].xEnd, x);
    x += 2 * 0.3;
    EXPECT_EQ(spans[1].xEnd, x);
    // The data box covers 4 samples but is added as two bits of 2 samples each, while the stop box
    // below takes its 4 in one step.
    x += 2 * 0.3;
    x += 2 * 0.3;
    EXPECT_EQ(spans[2].xEnd, x);
    x += 2 * 0.3;
    EXPECT_EQ(spans[3].xEnd, x);
    x += 4 * 0.3;
    EXPECT_EQ(spans[4].xEnd, x);
    for (int i = 15; i < 20; ++i) x += 0.3;
    EXPECT_EQ(spans[5].xEnd, x);
    EXPECT_EQ(spans[6].xStart, x);
    // The last item ends at the capture's end computed straight from x0, not from the running sum,
    // so rounding gathered along the row does not shift it.
    EXPECT_EQ(spans[6].xEnd, 7.0 + 2048 * 0.3);
}

}  // namespace
