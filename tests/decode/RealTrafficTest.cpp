// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded rows of traffic as real senders shape it, one small capture per case: UART frames
// that follow each other closer than whole frame times, bit times that are not whole samples,
// several SPI frames under one chip select, a NACK, a transfer cut by the end of the capture.
// Each case is decoded through the document's kept results, as the window and the command
// line read them, and names what a decoder got wrong there.
#include <gtest/gtest.h>

#include <functional>

#include "AnnotationPrint.h"
#include "CaptureFixture.h"
#include "base/SignalTable.h"
#include "decode/DecodedResults.h"
#include "decode/DecoderSet.h"

using fixture::CaptureFixture;

namespace {

constexpr int kLine = 0;                     // RS232 line
constexpr int kClk = 2, kCs = 4, kMosi = 6;  // SPI
constexpr int kScl = 8, kSda = 10;           // I2C
const double kTwentySamplesPerBit = 1.0 / (20 * 9600.0);
// The instrument's periods at 1.5 MS/s and 800 KS/s, as the program holds them (floats).
const double k640ns = static_cast<float>(640e-9);
const double k1280ns = static_cast<float>(1280e-9);

// LSB first, as the line sends them.
std::string Bits(unsigned value) {
    std::string bits;
    for (int k = 0; k < 8; ++k) bits += (value >> k) & 1 ? '1' : '0';
    return bits;
}

// One CS-low stretch over `bits` clock periods of 8 samples (clock high in the middle half),
// each data bit valid through its period.
void SpiStretch(CaptureFixture& f, int start, const std::string& bits) {
    f.Set(kCs, start, start + 2 + 8 * static_cast<int>(bits.size()), 0);
    for (std::size_t k = 0; k < bits.size(); ++k) {
        const int p = start + 1 + 8 * static_cast<int>(k);
        f.Set(kMosi, p, p + 8, bits[k] == '1');
        f.Set(kClk, p + 2, p + 6, 1);
    }
}

struct TrafficCase {
    const char* name;  // the fault the case shows
    std::function<void(CaptureFixture&)> build;
    int kind;
    std::function<void(DecoderSet&)> settings;
    double period;
    AnnotationList expected;
};

class Traffic : public ::testing::TestWithParam<TrafficCase> {};

TEST_P(Traffic, DecodedRow) {
    const TrafficCase& c = GetParam();
    CaptureFixture f;
    f.From(kCs, 0, 1).From(kScl, 0, 1).From(kSda, 0, 1);
    c.build(f);
    DecoderSet decoders;
    decoders.ResetDefaults();
    decoders.rs232.signal = kLine;
    decoders.spi.clockSignal = kClk;
    decoders.spi.csSignal = kCs;
    decoders.spi.dataSignal = {kMosi, kMosi};
    decoders.i2c.sclSignal = kScl;
    decoders.i2c.sdaSignal = kSda;
    c.settings(decoders);
    DecodedResults results;
    const AnnotationList& items = results.Row(f.buffer, decoders, c.kind, 0, c.period);
    EXPECT_EQ(items, c.expected);
    EXPECT_TRUE(Contiguous(items, kCaptureWords));
}

void Uart8N1(DecoderSet& d) {
    d.rs232.parity = kParityNone;
}
void Uart115200(DecoderSet& d) {
    d.rs232.baudIndex = 13;  // 8 data bits, odd parity, 1 stop bit
}
void SpiDefaults(DecoderSet&) {}
void I2CDefaults(DecoderSet&) {}

const TrafficCase kCases[] = {
    // The search resumed one sample after the first frame's computed end (300), inside the
    // second frame's start bit, and took a rise inside its data for a start.
    {"UartFrameStartingInsideTheStopBitIsFound",
     [](CaptureFixture& f) {
         fixture::WriteRS232Frame(f, kLine, 100, 20, Bits('H'), "", 1);
         fixture::WriteRS232Frame(f, kLine, 290, 20, Bits('i'), "", 1);  // half a bit early
     },
     kDecoderRS232,
     Uart8N1,
     kTwentySamplesPerBit,
     {IdleItem(0, 100), BoxItem(100, 120, "S"), BoxItem(120, 280, "0x48"), BoxItem(280, 290, "P"),
      BoxItem(290, 310, "S"), BoxItem(310, 470, "0x69"), BoxItem(470, 490, "P"), IdleItem(490, 2048)}},
    // 13.56 samples per bit stepped as 13: the boxes fell behind the bits, by 6 samples at
    // the end of each frame.
    {"UartBoxesAtTheTrueBitEdges",
     [](CaptureFixture& f) {
         const double t = 1.0 / (k640ns * 115200.0);
         fixture::WriteRS232FrameAt(f, kLine, 50.0, t, Bits(0x55), "1", 1);
         fixture::WriteRS232FrameAt(f, kLine, 250.0, t, Bits(0xAA), "1", 1);
         fixture::WriteRS232FrameAt(f, kLine, 450.0, t, Bits(0x0F), "1", 1);
     },
     kDecoderRS232,
     Uart115200,
     k640ns,
     // bit k of a frame from the sample nearest to its start + 13.56 k
     {IdleItem(0, 50), BoxItem(50, 64, "S"), BoxItem(64, 172, "0x55"), BoxItem(172, 186, "V"),
      BoxItem(186, 199, "P"), IdleItem(199, 250), BoxItem(250, 264, "S"), BoxItem(264, 372, "0xAA"),
      BoxItem(372, 386, "V"), BoxItem(386, 399, "P"), IdleItem(399, 450), BoxItem(450, 464, "S"),
      BoxItem(464, 572, "0xF"), BoxItem(572, 586, "V"), BoxItem(586, 599, "P"), IdleItem(599, 2048)}},
    // 6.78 samples per bit at 800 KS/s stepped as 6 read the later bits from their
    // neighbours: wrong values, frames failing their parity check.
    {"UartBitsReadAtTheirTrueCentres",
     [](CaptureFixture& f) {
         const double t = 1.0 / (k1280ns * 115200.0);
         fixture::WriteRS232FrameAt(f, kLine, 50.0, t, Bits(0x55), "1", 1);
         fixture::WriteRS232FrameAt(f, kLine, 250.0, t, Bits(0xAA), "1", 1);
         fixture::WriteRS232FrameAt(f, kLine, 450.0, t, Bits(0x0F), "1", 1);
     },
     kDecoderRS232,
     Uart115200,
     k1280ns,
     {IdleItem(0, 50), BoxItem(50, 57, "S"), BoxItem(57, 111, "0x55"), BoxItem(111, 118, "V"),
      BoxItem(118, 125, "P"), IdleItem(125, 250), BoxItem(250, 257, "S"), BoxItem(257, 311, "0xAA"),
      BoxItem(311, 318, "V"), BoxItem(318, 325, "P"), IdleItem(325, 450), BoxItem(450, 457, "S"),
      BoxItem(457, 511, "0xF"), BoxItem(511, 518, "V"), BoxItem(518, 525, "P"), IdleItem(525, 2048)}},
    // One chip select over 16 clock periods at a frame length of 8 was drawn as idle.
    {"SpiTwoFramesUnderOneChipSelect",
     [](CaptureFixture& f) { SpiStretch(f, 100, "1001111100111100"); },
     kDecoderSPI,
     SpiDefaults,
     0.0,
     // the second frame from its first clock edge (167) to the end of the stretch
     {IdleItem(0, 100), BoxItem(100, 167, "0x9F"), BoxItem(167, 230, "0x3C"), IdleItem(230, 2048)}},
    // 12 periods are one 8-bit frame and four bits, marked incomplete.
    {"SpiTwelveBitsShowTheRestIncomplete",
     [](CaptureFixture& f) { SpiStretch(f, 100, "100111110011"); },
     kDecoderSPI,
     SpiDefaults,
     0.0,
     {IdleItem(0, 100), BoxItem(100, 167, "0x9F"), BoxItem(167, 198, "0x3?"), IdleItem(198, 2048)}},
    // The ninth bit left high was drawn "ACK".
    {"I2CAddressNotAcknowledged",
     [](CaptureFixture& f) { fixture::I2CWriter(f, kScl, kSda, 100, 10).Start().Byte(0x50 << 1, 1).Stop(); },
     kDecoderI2C,
     I2CDefaults,
     0.0,
     {IdleItem(0, 100), BoxItem(100, 110, "S"), IdleItem(110, 120), BoxItem(120, 250, "0x50h"),
      IdleItem(250, 260), BoxItem(260, 270, "Write"), IdleItem(270, 280), BoxItem(280, 290, "NACK"),
      IdleItem(290, 300), BoxItem(300, 305, "P"), IdleItem(305, 2048)}},
    // A START without a STOP before the end of the capture dropped the whole transfer.
    {"I2CTransferCutInItsThirdDataByte",
     [](CaptureFixture& f) {
         fixture::I2CWriter(f, kScl, kSda, 1413, 10).Start().Byte(0x50 << 1).Byte(0x11).Byte(0x22).Byte(0x33);
     },
     kDecoderI2C,
     I2CDefaults,
     0.0,
     // four bits of 0x33 reach the capture: no box for it
     {IdleItem(0, 1413), BoxItem(1413, 1423, "S"), IdleItem(1423, 1433), BoxItem(1433, 1563, "0x50h"),
      IdleItem(1563, 1573), BoxItem(1573, 1583, "Write"), IdleItem(1583, 1593), BoxItem(1593, 1603, "ACK"),
      IdleItem(1603, 1613), BoxItem(1613, 1763, "0x11h"), IdleItem(1763, 1773), BoxItem(1773, 1783, "ACK"),
      IdleItem(1783, 1793), BoxItem(1793, 1943, "0x22h"), IdleItem(1943, 1953), BoxItem(1953, 1963, "ACK"),
      IdleItem(1963, 1973), IdleItem(1973, 2048)}},
};

INSTANTIATE_TEST_SUITE_P(RealTraffic, Traffic, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
