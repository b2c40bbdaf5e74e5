// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the CSV/TXT sample table.
#include <gtest/gtest.h>

#include <algorithm>

#include "ExportFixture.h"
#include "document/ExportSamples.h"
#include "language/LanguageTable.h"

namespace {

constexpr uint64_t kA0 = 1u << 2;
// A0 is signal 2 and A1 is signal 4; a signal's index is its bit position in a word and in a bus
// mask.
constexpr uint64_t kA1 = 1u << 4;
constexpr uint64_t kAllSignals = kSignalBitsMask;

TEST(ExportSamples, NoBusItems) {
    ExportFixture f;
    f.rows.Clear();
    f.capture.triggerSample = 512;
    const auto lines = Lines(f.Table());
    // A plain capture gives one row for each of its 2048 words, after the three head lines.
    ASSERT_EQ(lines.size(), 3u + 2048u);
    EXPECT_EQ(lines[0], "Sample Period,Trigger Sample,CompressData");
    EXPECT_EQ(lines[1], "800 KS/s,512,False");
    EXPECT_EQ(lines[2], "Sample Number");
    EXPECT_EQ(lines[3], "0");
    EXPECT_EQ(lines[3 + 2047], "2047");
}

TEST(ExportSamples, TwoSignalBusExample) {
    ExportFixture f;
    f.SetBuses({kA0 | kA1});
    f.signals.buses[0].name = "Data";
    // A bus value packs the bits of its mask together, here with the lowest signal as bit 0. Word
    // 2 has just A1 high, which is bit 1 of the bus, so its value is 0x2.
    f.capture.words[1] = kA0 | kA1;
    f.capture.words[2] = kA1;
    const auto lines = Lines(f.Table());
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[2], "Sample Number,Data,A0,A1");
    EXPECT_EQ(lines[3], "0,0x0,0,0");
    EXPECT_EQ(lines[4], "1,0x3,1,1");
    EXPECT_EQ(lines[5], "2,0x2,0,1");

    f.signals.buses[0].order = kMsbOnTop;  // A0 is then the most significant bit
    // A1 is now bit 0, so the same word reads 0x1. The columns of the single signals keep their
    // order.
    EXPECT_EQ(Lines(f.Table())[5], "2,0x1,0,1");
}

TEST(ExportSamples, AllThirtyFourSignalsHigh) {
    ExportFixture f;
    f.SetBuses({kAllSignals});
    f.capture.words.fill(~uint64_t{0});  // bits 34 … 63 carry no signal
    const auto lines = Lines(f.Table());
    // 34 set bits are a 3 followed by eight F digits; a bit taken from above the signals would
    // make the number longer.
    std::string expected = "7,0x3FFFFFFFF";
    for (int i = 0; i < kSignalCount; ++i) expected += ",1";
    ASSERT_GT(lines.size(), 3u + 7u);
    EXPECT_EQ(lines[3 + 7], expected);
    std::string columns = "Sample Number,NewBus1";
    for (int s = 0; s < kSignalCount; ++s) columns += "," + DefaultSignalName(s);
    EXPECT_EQ(lines[2], columns);  // members in ascending signal index: ACLK, BCLK, A0, B0, …
}

TEST(ExportSamples, CompressedCaptureOf5000Samples) {
    ExportFixture f;
    f.SetBuses({kA0 | kA1, 0x3});
    f.capture.compressed = 1;
    // 1024 pairs: the first 904 of 5 samples, the rest of 5000 − 4520 = 480 over 120 pairs of 4.
    for (int p = 0; p < kCapturePairs; ++p) {
        f.capture.words[2 * p] = static_cast<uint64_t>(p) * 7 & (kA0 | kA1 | 0x3);
        // The odd word of a pair counts the repeats after the first sample, so 4 stands for 5
        // samples and 3 for 4.
        f.capture.words[2 * p + 1] = p < 904 ? 4 : 3;
    }
    f.capture.triggerSample = 0;
    // The words were written directly, so the samples are counted again before the total is used.
    f.capture.RecountSamples();
    ASSERT_EQ(f.capture.SampleCount(), 5000);
    const auto lines = Lines(f.Table("50 MS/s"));
    ASSERT_EQ(lines.size(), 3u + 5000u);
    EXPECT_EQ(lines[1], "50 MS/s,0,True");
    for (int64_t s = 0; s < 5000; ++s) {
        // The expected row is built from the capture itself. Samples of one run share a position,
        // so their rows differ in the sample number alone.
        const int64_t w = f.capture.PositionOfSample(s);
        std::string expected = std::to_string(s);
        for (const BusEntry& bus : f.signals.buses) {
            char hex[32];
            // The cast matches %llX, because uint64_t is unsigned long on some platforms.
            std::snprintf(hex, sizeof hex, ",0x%llX",
                          static_cast<unsigned long long>(f.capture.BusValue(w, bus.mask, bus.order)));
            expected += hex;
            for (int i = 0; i < kSignalCount; ++i)
                if (SignalTable::TestMaskBit(bus.mask, i))
                    expected += f.capture.TestSignal(w, i) ? ",1" : ",0";
        }
        ASSERT_EQ(lines[3 + s], expected) << s;
    }
}

TEST(ExportSamples, SkipsDecoderItemsAndItemsOfMissingBuses) {
    ExportFixture f;
    f.SetBuses({kA0});
    f.rows.Insert(kItemDecoder, 0, 0, kDefaultRowHeight, 0, 0, 0);
    // No bus has the id 99. Neither this row nor the decoder row may add a column, so NewBus1 and
    // its signal are all that follows the sample number.
    f.rows.Insert(kItemBus, 99, -1, kDefaultRowHeight, 0, 0, 0);
    f.capture.words[0] = kA0;
    const auto lines = Lines(f.Table());
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[2], "Sample Number,NewBus1,A0");
    EXPECT_EQ(lines[3], "0,0x1,1");
}

TEST(ExportSamples, NamesOneBytePerCharacter) {
    ExportFixture f;
    f.SetBuses({kA0});
    f.signals.buses[0].name = "Bü\xE5\xAE\x8B";  // ü fits a byte, 宋 does not
    f.signals.SetSignalName(2, "x\r\ny");
    const auto text = f.Table();
    // Each character becomes one byte: ü is U+00FC and gives 0xFC, the three UTF-8 bytes of 宋 give
    // a single question mark. CR and LF in a name give one each, so a name can't break the column
    // line.
    EXPECT_NE(text.find("Sample Number,B\xFC?,x??y\r\n"), std::string::npos);
}

TEST(ExportSamples, LongRunsCountSampleNumbersOn) {
    ExportFixture f;
    f.rows.Clear();
    f.capture.compressed = 1;
    f.capture.words[1] = 999999;  // 10^6 samples in the first pair, one in each other
    f.capture.RecountSamples();
    // Keeps only the end of the table.
    class TailSink : public ExportSink {
      public:
        void Write(const char* data, std::size_t size) override {
            tail.append(data, size);
            // Trimmed after each block, so that a table of over a million rows isn't kept in
            // memory.
            if (tail.size() > 64) tail.erase(0, tail.size() - 64);
        }
        std::string tail;
    };
    TailSink sink;
    WriteSampleTable(sink, f.capture, f.signals, f.rows, "r");
    // 1000000 samples and 1023 more, counted from 0, end at 1001022. Two rows of seven digits with
    // three line ends are 20 characters.
    EXPECT_EQ(sink.tail.substr(sink.tail.size() - 20), "\r\n1001021\r\n1001022\r\n");
}

TEST(ExportSamples, WritesFileAndReplacesTheOldOne) {
    ExportFixture f;
    TempFolder folder;
    const std::string path = folder.File("out.csv");
    { std::ofstream(path) << "old"; }
    std::string error;
    ASSERT_TRUE(ExportSamples(path, f.Source(), error)) << error;
    EXPECT_EQ(ReadAll(path), f.Table());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"});  // no temporary file left
}

TEST(ExportSamples, FileThatCannotBeCreatedReportsTheReason) {
    ExportFixture f;
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(ExportSamples(folder.File("missing/out.csv"), f.Source(), error));
    EXPECT_FALSE(error.empty());
    shell::LanguageTable languages;
    EXPECT_EQ(SaveFailedMessage(languages, "No such file or directory"),
              "Couldn't save file: No such file or directory");
}

TEST(ExportSamples, FailedRenameLeavesTargetAndNoTemporaryFile) {
    ExportFixture f;
    TempFolder folder;
    // A folder stands where the file should go. A file can't be renamed onto it, so the export
    // fails at its last step and must remove its temporary file.
    std::filesystem::create_directory(folder.File("taken"));
    std::string error;
    EXPECT_FALSE(ExportSamples(folder.File("taken"), f.Source(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken")));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
}

}  // namespace
