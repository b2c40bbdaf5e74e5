// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of what an export knows before it writes: its exact size, the room for it, whole
// blocks, and a cancel that leaves no file.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ExportFixture.h"
#include "common/FileSizeLimit.h"
#include "common/GermanLocale.h"
#include "document/ExportSamples.h"

namespace {

// Checks that the size of a table is known before it is written, and that an export which is
// refused or cancelled leaves the old file alone. SampleTableSize is compared with the bytes that
// BlockSink counts from WriteSampleTable for the same inputs. The refusal tests give ExportSamples
// a table too large for the disk or for the file size limit. CancelAfter and FailAfterFirstBlock
// stop a running write at a chosen block, which shows how soon the writer notices.
constexpr uint64_t kA0 = 1u << 2;
constexpr uint64_t kAllSignals = kSignalBitsMask;

// Keeps the length of each block and drops the bytes, so block borders can be checked on large
// tables.
class BlockSink : public ExportSink {
  public:
    void Write(const char*, std::size_t size) override {
        sizes.push_back(size);
        total += size;
    }
    std::vector<std::size_t> sizes;
    std::uint64_t total = 0;
};

class CancelAfter : public ExportProgress {
  public:
    explicit CancelAfter(int blocks) : left(blocks) {}
    int reports = 0;
    std::uint64_t lastTotal = 0;

  protected:
    bool Update(std::uint64_t, std::uint64_t total) override {
        ++reports;
        lastTotal = total;
        // True means go on. With 2 blocks, the first report leaves 1 and continues, the second
        // leaves 0 and cancels.
        return --left > 0;
    }

  private:
    int left;
};

// A compressed capture whose first pair stands for `firstRun` samples.
void LongFirstRun(ExportFixture& f, uint64_t firstRun) {
    f.capture.compressed = 1;
    for (int p = 0; p < kCapturePairs; ++p) {
        // The product is taken before the mask, so it is cut down to the 34 signal bits.
        f.capture.words[2 * p] = static_cast<uint64_t>(p) * 0x9E3779B9u & kAllSignals;
        // The repeat word is the run length less one, so firstRun must be at least 1: 9999 is
        // stored as 9998. The other pairs get 0 to 6 repeats, that is 1 to 7 samples.
        f.capture.words[2 * p + 1] = p == 0 ? firstRun - 1 : static_cast<uint64_t>(p % 7);
    }
    f.capture.RecountSamples();
}

// The run lengths put the step to a longer sample number inside a pair. With 9999, the first pair
// ends at number 9998 and the second, of two samples, covers 9999 and 10000. A size worked out
// from one row width for a whole run would then be wrong.
TEST(ExportSize, SizeIsTheNumberOfBytesWritten) {
    struct Case {
        const char* what;
        std::vector<uint64_t> buses;
        uint64_t firstRun;  // 0: a plain capture
    };
    const Case cases[] = {
        {"plain, no bus", {}, 0},
        {"plain, all signals and one", {kAllSignals, kA0}, 0},
        {"compressed across 9 999 / 10 000", {kAllSignals}, 9999},
        {"compressed across 999 999 / 1 000 000", {kA0, 0xF0}, 999990},
    };
    for (const Case& c : cases) {
        ExportFixture f;
        f.SetBuses(c.buses);
        for (int w = 0; w < kCaptureWords; ++w)
            f.capture.words[w] = static_cast<uint64_t>(w) * 0x10001 & kAllSignals;
        // Overwrites the plain words set above, so it has to come after them.
        if (c.firstRun) LongFirstRun(f, c.firstRun);
        BlockSink sink;
        WriteSampleTable(sink, f.capture, f.signals, f.rows, "800 KS/s");
        EXPECT_EQ(SampleTableSize(f.capture, f.signals, f.rows, "800 KS/s"), sink.total) << c.what;
    }
}

TEST(ExportSize, EveryBlockButTheLastIsWhole) {
    ExportFixture f;
    f.SetBuses({kAllSignals, kA0});
    LongFirstRun(f, 20000);
    BlockSink sink;
    WriteSampleTable(sink, f.capture, f.signals, f.rows, "800 KS/s");
    ASSERT_GT(sink.sizes.size(), 3u);
    for (std::size_t i = 0; i + 1 < sink.sizes.size(); ++i) ASSERT_EQ(sink.sizes[i], 65536u) << i;
    // The last block holds the rest. It may be full, but an empty block must not be sent.
    EXPECT_GT(sink.sizes.back(), 0u);
    EXPECT_LE(sink.sizes.back(), 65536u);
}

TEST(ExportSize, OneFlippedFlagIsRefusedBeforeWriting) {
    // The demo words read as value/repeat pairs: repeat counts near 2^33 give some 10^12
    // samples, far more than any disk holds.
    ExportFixture f;
    f.SetBuses({kAllSignals});
    for (auto& w : f.capture.words) w = kAllSignals;
    f.capture.compressed = 1;
    f.capture.RecountSamples();
    TempFolder folder;
    const std::string path = folder.File("out.csv");
    { std::ofstream(path) << "old"; }
    std::string error;
    EXPECT_FALSE(ExportSamples(path, f.Source(), error));
    // A search that starts at position 0 and must match there is a test for the beginning of the
    // text. The numbers that follow depend on the disk and aren't compared.
    EXPECT_EQ(error.rfind("No space left on device: the file needs ", 0), 0u) << error;
    EXPECT_NE(error.find(" free"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"});
}

TEST(ExportSize, TableAboveTheFileSizeLimitIsRefusedBeforeWriting) {
    ExportFixture f;
    f.SetBuses({kAllSignals});
    // The rate text is part of the table, so it must be the one in Source() for the size to fit.
    const uint64_t size = SampleTableSize(f.capture, f.signals, f.rows, "800 KS/s");
    TempFolder folder;
    const std::string path = folder.File("out.csv");
    { std::ofstream(path) << "old"; }
    std::string error;
    {
        // One byte less than the table needs. The limit object lives just in this block and is
        // gone before the files are checked.
        FileSizeLimit limit(size - 1);
        if (!limit.Active()) GTEST_SKIP() << "no file size limit can be set";
        EXPECT_FALSE(ExportSamples(path, f.Source(), error));
    }
    EXPECT_EQ(error, "File too large: the file needs " + ByteCountText(size) + ", the file size limit is " +
                         ByteCountText(size - 1));
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"});
    {
        FileSizeLimit limit(size);  // exactly enough
        ASSERT_TRUE(ExportSamples(path, f.Source(), error)) << error;
    }
    EXPECT_EQ(ReadAll(path), f.Table());
}

TEST(ExportSize, CancelStopsTheExportAndLeavesTheOldFile) {
    ExportFixture f;
    f.SetBuses({kAllSignals});
    // A row has at least 75 bytes with 34 signals, so the table is over 7 MB and the cancel at the
    // second block comes long before its end.
    LongFirstRun(f, 100000);
    TempFolder folder;
    const std::string path = folder.File("out.csv");
    { std::ofstream(path) << "old"; }
    CancelAfter progress(2);
    std::string error;
    EXPECT_FALSE(ExportSamples(path, f.Source(), error, &progress));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_EQ(progress.reports, 2);  // nothing written after the cancel
    // The progress is given the size of the full table from SampleTableSize, even though the
    // export ends early.
    EXPECT_EQ(progress.lastTotal, SampleTableSize(f.capture, f.signals, f.rows, "800 KS/s"));
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"});
}

// A sink that takes one block and then fails, as a full disk does.
class FailAfterFirstBlock : public BlockSink {
  public:
    // True as soon as one block has been taken, so the writer must ask again between blocks to
    // stop in time.
    bool Failed() const override { return !sizes.empty(); }
};

TEST(ExportSize, StopInsideOneLongWriteEndsTheTable) {
    // The column line alone is three blocks long: the stop comes in the middle of it.
    ExportFixture f;
    f.SetBuses({kA0});
    // A single name that fills several blocks: a writer that looked for a stop just between rows
    // or fields would send the rest of it.
    f.signals.buses.front().name.assign(3 * 65536, 'n');
    {
        FailAfterFirstBlock sink;
        WriteSampleTable(sink, f.capture, f.signals, f.rows, "800 KS/s");
        EXPECT_EQ(sink.sizes, std::vector<std::size_t>{65536u}) << "a failed sink";
    }
    {
        BlockSink sink;
        // The first report already cancels, so one block and one report are expected.
        CancelAfter progress(1);
        WriteSampleTable(sink, f.capture, f.signals, f.rows, "800 KS/s", &progress);
        EXPECT_EQ(sink.sizes, std::vector<std::size_t>{65536u}) << "a cancel";
        EXPECT_EQ(progress.reports, 1);
    }
}

TEST(ExportSize, ByteCountsAreSaidInBytesAndUnits) {
    EXPECT_EQ(ByteCountText(999), "999 bytes");
    EXPECT_EQ(ByteCountText(8900000000ull), "8900000000 bytes (8.9 GB)");
    // Units go by 1000, not 1024: 65536 bytes are 65.536 kB, shown with one decimal. The 999 above
    // is below the first unit and stays a plain byte count.
    EXPECT_EQ(ByteCountText(65536), "65536 bytes (65.5 kB)");
}

TEST(ExportSize, ByteCountsKeepThePointUnderAGermanLocale) {
    GermanLocale german;
    REQUIRE_GERMAN_LOCALE(german);
    // Formatting that follows the locale would print 8,9 GB here.
    EXPECT_EQ(ByteCountText(8900000000ull), "8900000000 bytes (8.9 GB)");
    EXPECT_EQ(ByteCountText(65536), "65536 bytes (65.5 kB)");
}

}  // namespace
