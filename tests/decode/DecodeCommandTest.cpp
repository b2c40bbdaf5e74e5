// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli decode run on generated project files: printed boxes, options and errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "CaptureFixture.h"
#include "common/TempFolder.h"
#include "decode/AnnotationText.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/ProjectRecord.h"

using fixture::CaptureFixture;

namespace {

// Runs the command-line tool as a child process on generated project files and compares its
// standard output and exit status with expected text. Each test draws signals into a
// CaptureFixture, Save writes that buffer to a temporary folder, and RunCli starts the decode
// command on the file. One test also loads the file into a CLADoc, so that the printed lines and
// the document's own decoded rows are held to the same items. A status of -1 stays when the pipe
// cannot be opened or the process does not exit normally.
struct Result {
    int status = -1;
    std::string out;
};

// The arguments reach a shell unquoted, so spaces separate them. Standard error is thrown away,
// which leaves only the decoded output to compare.
Result RunCli(const std::string& args) {
    const std::string command = std::string(KORVIX_CLI_PATH) + " decode " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // The output is read to its end before the close, since closing earlier could cut off a child
    // that is still writing.
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be unpacked before it
    // can be compared with 1 or 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class DecodeCommand : public ::testing::Test {
  protected:
    // Only the words, the compression flag and the rate index are carried over; the other record
    // fields keep their defaults. With the default name, every call in a test writes to the same
    // path, so a file must be used before the next one is saved.
    std::string Save(const CaptureBuffer& capture, uint32_t rateIndex = 10, const char* name = "c.kvx") {
        ProjectRecord record;
        record.words = capture.words;
        record.compressed = static_cast<uint8_t>(capture.compressed);
        record.rateIndex = rateIndex;
        folder.Write(name, EncodeProjectRecord(record));
        return folder.File(name);
    }
    TempFolder folder;
};

TEST_F(DecodeCommand, I2CLinesAndJson) {
    CaptureFixture f;
    // Each bit takes 20 samples here: the seven address bits span 120 to 250, and the data byte
    // starts 180 samples after the address, at 300.
    fixture::I2CWriter(f, 3, 5, 100, 10).Start().Byte(0x50 << 1).Byte(0x3C).Stop();  // B0, B1
    const std::string file = Save(f.buffer);
    // Signal names are accepted in either case. B0 and B1 are signals 3 and 5, which the JSON run
    // below passes as numbers.
    const Result lines = RunCli(file + " --i2c B0,b1");
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(
        lines.out,
        "100 110 S\n120 250 0x50h\n260 270 Write\n280 290 ACK\n300 450 0x3Ch\n460 470 ACK\n480 485 P\n");
    const Result json = RunCli(file + " --i2c 3,5 --format bin --json");
    EXPECT_EQ(json.status, 0);
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(json.out.rfind("[\n  {\"first\": 100, \"end\": 110, \"text\": \"S\"},\n  {\"first\": 120, ", 0),
              0u);
    EXPECT_NE(json.out.find("{\"first\": 120, \"end\": 250, \"text\": \"01010000b\"},\n"), std::string::npos);
    // The last 42 characters are the final item and the closing bracket, which shows that no comma
    // follows the last item.
    EXPECT_EQ(json.out.substr(json.out.size() - 42), "{\"first\": 480, \"end\": 485, \"text\": \"P\"}\n]\n");
}

TEST_F(DecodeCommand, CsvIsTheDecodedDataTable) {
    CaptureFixture f;
    fixture::I2CWriter(f, 3, 5, 100, 10).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
    const Result csv = RunCli(Save(f.buffer) + " --i2c B0,B1 --format csv");
    EXPECT_EQ(csv.status, 0);
    // 800 KS/s, trigger at 1024: sample 100 lies 924 × 1.28 µs before it
    EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n", csv.out.find("\r\n") + 2) + 2),
              "time,decoder,channel,first,end,text,role\r\nT-1.18ms,I2C,,100,110,S,\r\n");
    // The search starts at the comma before the sample number, so the time column of these rows is
    // left unchecked.
    EXPECT_NE(csv.out.find(",120,250,0x50h,address\r\n"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find(",300,450,0x3Ch,data\r\n"), std::string::npos) << csv.out;
}

TEST_F(DecodeCommand, PrintsTheRowsTheWindowDraws) {
    // An address the slave does not acknowledge, then a write that the end of the capture
    // cuts; two SPI frames under one chip select on other signals.
    CaptureFixture f;
    fixture::I2CWriter w(f, 3, 5, 100, 10);
    // The second argument of Byte is the level of the acknowledge bit: 1 leaves the address
    // unacknowledged and gives the NACK box.
    w.Start().Byte(0x50 << 1, 1).Stop().Start().Byte(0x51 << 1);
    for (int k = 0; k < 10; ++k) w.Byte(0xA0 + k);
    f.From(2, 0, 1).Set(2, 400, 530, 0);
    for (int k = 0; k < 16; ++k) {
        // Data holds for all eight samples of a bit and the clock is high for the middle four.
        // With a 1 on every third bit the two bytes are 10010010 and 01001001, hence 0x92 and
        // 0x49. The boxes meet at 467, the rising clock edge of the ninth bit (401 + 64 + 2).
        const int p = 401 + 8 * k;
        f.Set(0, p + 2, p + 6, 1);
        f.Set(6, p, p + 8, k % 3 == 0);
    }
    const std::string file = Save(f.buffer);
    // Eight whole bytes of the write reach the capture, the ninth (0xA8) is cut.
    std::string expected =
        "100 110 S\n120 250 0x50h\n260 270 Write\n280 290 NACK\n300 305 P\n"
        "310 320 S\n330 460 0x51h\n470 480 Write\n490 500 ACK\n";
    for (int k = 0; k < 8; ++k) {
        // Nine bits of 20 samples put the bytes 180 apart. The eighth ends with its ACK at 1940;
        // the ninth would run from 1950 to 2100.
        const int at = 510 + 180 * k;
        char line[64];
        std::snprintf(line, sizeof line, "%d %d 0x%Xh\n%d %d ACK\n", at, at + 150, 0xA0 + k, at + 160,
                      at + 170);
        expected += line;
    }
    EXPECT_EQ(RunCli(file + " --i2c B0,B1").out, expected);

    // The same items as the document's kept rows, which the waveform window draws.
    CLADoc doc;
    ASSERT_TRUE(ReadProject(doc, file, nullptr));
    // The document gets the same signals as the command lines below, otherwise the two sides would
    // decode different rows.
    doc.decoders.i2c.sclSignal = 3;
    doc.decoders.i2c.sdaSignal = 5;
    doc.decoders.spi.clockSignal = 0;
    doc.decoders.spi.csSignal = 2;
    doc.decoders.spi.dataSignal[0] = 6;
    const double period = doc.hardware.SamplePeriod();
    EXPECT_EQ(
        RunCli(file + " --i2c 3,5").out,
        AnnotationLines(doc.decoded.Row(doc.Capture().Snapshot(), doc.decoders, kDecoderI2C, 0, period)));
    const std::string spi = RunCli(file + " --spi 0,2,6").out;
    EXPECT_EQ(spi, "400 467 0x92\n467 530 0x49\n");
    EXPECT_EQ(spi, AnnotationLines(
                       doc.decoded.Row(doc.Capture().Snapshot(), doc.decoders, kDecoderSPI, 0, period)));
}

TEST_F(DecodeCommand, SpiOptions) {
    CaptureFixture f;
    f.From(2, 0, 0);  // CS active high on A0
    f.Set(2, 100, 166, 1);
    for (int k = 0; k < 8; ++k) {
        const int p = 101 + 8 * k;
        f.Set(0, p + 2, p + 6, 1);
        // The first two bits are 1: 11000000 reads as 0xC0, and as 0x3 with the least significant
        // bit first.
        f.Set(6, p, p + 8, k < 2);  // data on A2
    }
    const std::string file = Save(f.buffer);
    EXPECT_EQ(RunCli(file + " --spi ACLK,A0,A2 --cs-active-high").out, "100 166 0xC0\n");
    EXPECT_EQ(RunCli(file + " --spi 0,2,6 --cs-active-high --lsb-first").out, "100 166 0x3\n");
    // Seven bits make 1100000, or 0x60, up to the eighth rising edge at 159. The one bit left over
    // is printed as an incomplete frame with a question mark.
    EXPECT_EQ(RunCli(file + " --spi 0,2,6 --cs-active-high --bits 7").out, "100 159 0x60\n159 166 0x0?\n");
    // Read as active low, the chip select is inactive during all eight clocks, so nothing is
    // framed.
    EXPECT_EQ(RunCli(file + " --spi 0,2,6").out, "");
}

TEST_F(DecodeCommand, Rs232UsesTheFilesSampleRate) {
    // Rate index 10 is 1.28 µs per sample: a bit time of 81.38 samples at 9600 baud, and
    // each box lies over its bits' true time (bit k from 100 + 81.38 k).
    CaptureFixture f;
    // The data string is in line order, lowest bit first: 10000010 is 0x41. Its two ones and the
    // parity bit make an odd count, which the default settings accept as V.
    fixture::WriteRS232Frame(f, 0, 100, 81, "10000010", "1", 1);
    EXPECT_EQ(RunCli(Save(f.buffer, 10) + " --rs232 ACLK").out,
              "100 181 S\n181 832 0x41\n832 914 V\n914 995 P\n");
    // The 20 characters compared end right after "0x": this checks where the data box lies, not
    // its value.
    EXPECT_EQ(RunCli(Save(f.buffer, 10) + " --rs232 0 --parity none --msb-first").out.substr(0, 20),
              "100 181 S\n181 832 0x");
    // At 500 MS/s no 9600-baud frame fits into the capture.
    EXPECT_EQ(RunCli(Save(f.buffer, 0) + " --rs232 0").out, "");
    // The same words marked as compressed give no RS232 rows, although the rate index still fits.
    CaptureBuffer packed = f.buffer;
    packed.compressed = 1;
    EXPECT_EQ(RunCli(Save(packed, 10) + " --rs232 0").out, "");
}

// The file paths exist only at run time, so args holds placeholder words that the loop replaces.
struct BadCase {
    const char* args;
    int status;
};

TEST_F(DecodeCommand, BadCommandLinesAndFiles) {
    CaptureFixture f;
    const std::string file = Save(f.buffer);
    folder.Write("short.kvx", {1, 2, 3});
    // Status 2 stands for a command line that is refused, status 1 for a file that is missing or
    // cannot be read as a project.
    const BadCase cases[] = {
        {"", 2},
        {" --i2c 0,2", 2},  // no file
        {"FILE", 2},        // no decoder
        {"FILE --i2c 0", 2},
        {"FILE --i2c 0,34", 2},
        {"FILE --i2c 0,C3", 2},
        {"FILE --i2c 0,2 --spi 0,2,4", 2},
        {"FILE --i2c 0,2 --mode 1", 2},
        {"FILE --spi 0,2,4 --bits 17", 2},
        {"FILE --rs232 0 --bits 9", 2},
        {"FILE --rs232 0 --baud 1000", 2},
        {"FILE --rs232 0 --parity mark", 2},
        {"FILE --rs232 0 --stop 3", 2},
        {"FILE --i2c 0,2 --bogus", 2},
        {"NOFILE --i2c 0,2", 1},
        {"SHORT --i2c 0,2", 1},
    };
    for (const auto& c : cases) {
        std::string args = c.args;
        // NOFILE must be replaced before FILE, which it contains; the other way round its tail
        // would become the path of the good file.
        if (auto p = args.find("NOFILE"); p != std::string::npos) args.replace(p, 6, folder.File("none.kvx"));
        if (auto p = args.find("SHORT"); p != std::string::npos) args.replace(p, 5, folder.File("short.kvx"));
        if (auto p = args.find("FILE"); p != std::string::npos) args.replace(p, 4, file);
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // A failed run must leave standard output empty, so that a script never takes an error for
        // decoded items.
        EXPECT_EQ(r.out, "") << c.args;
    }
}

}  // namespace
