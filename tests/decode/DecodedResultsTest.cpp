// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded rows kept with the capture: decoded again exactly when the capture's words or
// the settings a row is decoded with change, and then equal to a fresh decode.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "AnnotationPrint.h"
#include "CaptureFixture.h"
#include "base/SignalTable.h"
#include "decode/DecodedResults.h"
#include "decode/DecoderSet.h"
#include "decode/I2CDecode.h"
#include "decode/RS232Decode.h"
#include "decode/SPIDecode.h"

using fixture::CaptureFixture;

namespace {

// Checks how often DecodedResults decodes and that the rows it returns equal a fresh decode.
// Traffic puts I2C, SPI and RS232 on separate signals of one capture, and Decoders points the
// settings at them. Each ChangeCase is applied after all four rows have been decoded once, and the
// growth of DecodeCount then tells which rows were decoded again. Two further tests cover a return
// to an earlier capture and rows that do not exist.
constexpr int kScl = 0, kSda = 2, kClk = 8, kCs = 10, kMosi = 12, kMiso = 14, kRx = 16;
constexpr int kSamplesPerBit = 20;
// A bit at 9600 baud lasts 20.5 samples at this period while the frame is drawn with 20, so over
// its eleven bits the drawn frame is 5.5 samples short of the true time.
const double kPeriod = 1.0 / ((kSamplesPerBit + 0.5) * 9600.0);

// I2C, SPI and RS232 traffic side by side in one capture.
CaptureBuffer Traffic() {
    CaptureFixture f;
    fixture::I2CWriter(f, kScl, kSda, 40, 10).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
    f.From(kCs, 0, 1).Set(kCs, 600, 620, 0);
    for (int k = 0; k < 8; ++k) {
        // Each bit takes two samples, and data changes one sample before the clock rises. MOSI
        // carries 10010010 and MISO 01010101, so the two SPI rows cannot be mistaken for each
        // other.
        f.Set(kClk, 602 + 2 * k, 603 + 2 * k, 1);
        f.Set(kMosi, 601 + 2 * k, 603 + 2 * k, k % 3 == 0);
        f.Set(kMiso, 601 + 2 * k, 603 + 2 * k, k % 2);
    }
    // The three buses also lie apart in time: I2C ends before 600, SPI before 620, and this frame
    // runs from 900 to 1120.
    fixture::WriteRS232Frame(f, kRx, 900, kSamplesPerBit, "10000010", "1", 1);
    return f.buffer;
}

DecoderSet Decoders() {
    DecoderSet d;
    d.ResetDefaults();
    d.i2c.sclSignal = kScl;
    d.i2c.sdaSignal = kSda;
    d.spi.clockSignal = kClk;
    d.spi.csSignal = kCs;
    d.spi.dataSignal = {kMosi, kMiso};
    d.rs232.signal = kRx;
    return d;
}

// The channel tells rows apart for SPI only; the other kinds use 0.
struct RowId {
    int kind;
    int channel;
};
// The order here is the order of the flags in decodedAgain, because the test walks both with one
// index. A new row needs a flag at the same place in every case.
constexpr std::array<RowId, kDecodedRows> kRows{
    {{kDecoderI2C, 0}, {kDecoderRS232, 0}, {kDecoderSPI, 0}, {kDecoderSPI, 1}}};

// The reference decode, made without any store. Only RS232 takes the sample period, which is why a
// change of period touches that row alone.
AnnotationList Fresh(const CaptureBuffer& c, const DecoderSet& d, RowId row, double period) {
    if (row.kind == kDecoderI2C) return DecodeI2CAnnotations(c, d.i2c);
    if (row.kind == kDecoderRS232) return DecodeRS232Annotations(c, d.rs232, period);
    return DecodeSPIAnnotations(c, d.spi, row.channel);
}

struct ChangeCase {
    const char* name;
    // Gets the capture, the settings and the sample period by reference and changes them in place,
    // before the rows are asked for a second time.
    std::function<void(CaptureBuffer&, DecoderSet&, double&)> change;
    std::array<bool, kDecodedRows> decodedAgain;  // I2C, RS232, MOSI, MISO
};

class Changes : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(Changes, DecodeAgainOnlyTheRowsThatDependOnIt) {
    CaptureBuffer capture = Traffic();
    DecoderSet decoders = Decoders();
    double period = kPeriod;
    DecodedResults results;
    for (const auto& row : kRows) results.Row(capture, decoders, row.kind, row.channel, period);
    // The counts below are differences from this state, so the test stops if the first round did
    // not decode each row exactly once.
    ASSERT_EQ(results.DecodeCount(), kRows.size());

    // A snapshot taken for the next paint: another object with the same capture.
    CaptureBuffer next = capture;
    // The change goes to the copy, so even the "Nothing" case hands over a different object: the
    // rows must be recognised by content, not by address.
    GetParam().change(next, decoders, period);
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        const std::uint64_t before = results.DecodeCount();
        const AnnotationList& items = results.Row(next, decoders, kRows[r].kind, kRows[r].channel, period);
        // The count is taken anew for each row, so a decode caused by one row is not charged to
        // the next.
        EXPECT_EQ(results.DecodeCount() - before, GetParam().decodedAgain[r] ? 1u : 0u) << "row " << r;
        EXPECT_EQ(items, Fresh(next, decoders, kRows[r], period)) << "row " << r;
        // Asked again with nothing changed, the row is not decoded once more.
        results.Row(next, decoders, kRows[r].kind, kRows[r].channel, period);
        // Still measured from before the first request, so a needless second decode would show as
        // one too many.
        EXPECT_EQ(results.DecodeCount() - before, GetParam().decodedAgain[r] ? 1u : 0u) << "row " << r;
    }
}

constexpr std::array<bool, kDecodedRows> kNone{false, false, false, false};
constexpr std::array<bool, kDecodedRows> kAll{true, true, true, true};

// A change in the capture's words counts for all rows, even on a signal none of them uses, while a
// setting counts only for the rows decoded with it. SPI settings therefore touch both channels,
// except a data signal, which belongs to one.
const ChangeCase kChanges[] = {
    {"Nothing", [](CaptureBuffer&, DecoderSet&, double&) {}, kNone},
    {"CursorAndTrigger",
     [](CaptureBuffer& c, DecoderSet&, double&) {
         c.cursor = 77;
         c.triggerSample = 5;
     },
     kNone},
    {"OneSampleOfAnUnusedSignal", [](CaptureBuffer& c, DecoderSet&, double&) { c.words[1500] ^= 1u << 30; },
     kAll},
    {"SdaLevel", [](CaptureBuffer& c, DecoderSet&, double&) { c.words[200] ^= 1u << kSda; }, kAll},
    {"Compressed",
     [](CaptureBuffer& c, DecoderSet&, double&) {
         // The words stay the same, but the flag changes how they are read as samples, so the
         // count is renewed and all rows are decoded again.
         c.compressed = 1;
         c.RecountSamples();
     },
     kAll},
    {"NamesColoursAndFlags",
     [](CaptureBuffer&, DecoderSet& d, double&) {
         // Names, colours and enabled flags affect drawing only. The I2C format is missing from
         // this list because it shapes the item texts and so has a case of its own.
         d.i2c.name = "Bus";
         d.i2c.colour = 0x123456;
         d.rs232.colour = 0x654321;
         d.rs232.format = kFormatBinary;  // not consulted by the RS232 decoding
         d.spi.channelColour = {1, 2};
         d.spi.channelName = {"A", "B"};
         d.spi.channelEnabled = {0, 0};
         d.spi.enabled = 1;
     },
     kNone},
    {"I2CSda",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.i2c.sdaSignal = kScl; },
     {true, false, false, false}},
    {"I2CFormat",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.i2c.format = kFormatDecimal; },
     {true, false, false, false}},
    {"RS232Baud",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.rs232.baudIndex = 6; },
     {false, true, false, false}},
    {"RS232Parity",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.rs232.parity = kParityNone; },
     {false, true, false, false}},
    {"RS232MsbFirst",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.rs232.msbFirst = 1; },
     {false, true, false, false}},
    {"RS232DataBits",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.rs232.dataBitsIndex = 0; },
     {false, true, false, false}},
    {"RS232StopBits",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.rs232.stopBitsIndex = 1; },
     {false, true, false, false}},
    {"SamplePeriod", [](CaptureBuffer&, DecoderSet&, double& p) { p *= 2.0; }, {false, true, false, false}},
    {"SPIFrameLength",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.spi.frameLength = 7; },
     {false, false, true, true}},
    {"SPIMode", [](CaptureBuffer&, DecoderSet& d, double&) { d.spi.mode = 1; }, {false, false, true, true}},
    {"SPILsbFirst",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.spi.lsbFirst = 1; },
     {false, false, true, true}},
    {"SPICsActiveHigh",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.spi.csActiveLow = 0; },
     {false, false, true, true}},
    {"SPIMisoSignal",
     [](CaptureBuffer&, DecoderSet& d, double&) { d.spi.dataSignal[1] = kMosi; },
     {false, false, false, true}},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(DecodedResults, Changes, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A row keeps only its latest decode: going from the first capture to the second and back costs
// three decodes, not two.
TEST(DecodedResults, ACaptureAndBackDecodesEachTime) {
    const CaptureBuffer first = Traffic();
    CaptureBuffer second = first;
    second.words[100] ^= 1u << kSda;
    const DecoderSet decoders = Decoders();
    DecodedResults results;
    // Copied rather than held by reference, since the following calls replace the row's kept
    // items.
    const AnnotationList a = results.Row(first, decoders, kDecoderI2C, 0, kPeriod);
    results.Row(second, decoders, kDecoderI2C, 0, kPeriod);
    EXPECT_EQ(results.Row(first, decoders, kDecoderI2C, 0, kPeriod), a);
    EXPECT_EQ(results.DecodeCount(), 3u);
}

// Kind 3 and the SPI channels 2 and -1 lie outside the kept rows. They must give an empty list and
// leave the count at zero.
TEST(DecodedResults, UnknownRowsAreEmptyAndDecodeNothing) {
    const CaptureBuffer capture = Traffic();
    const DecoderSet decoders = Decoders();
    DecodedResults results;
    EXPECT_TRUE(results.Row(capture, decoders, 3, 0, kPeriod).empty());
    EXPECT_TRUE(results.Row(capture, decoders, kDecoderSPI, 2, kPeriod).empty());
    EXPECT_TRUE(results.Row(capture, decoders, kDecoderSPI, -1, kPeriod).empty());
    EXPECT_EQ(results.DecodeCount(), 0u);
}

}  // namespace
