// SPDX-License-Identifier: GPL-3.0-or-later
// Value change dumps: the time unit, the dump of a known capture, reading it back, reading
// other writers' conventions, and refusing what cannot be a capture.
#include <gtest/gtest.h>
#include <zlib.h>

#include "ExportFixture.h"
#include "document/VcdFile.h"

namespace {

struct ScaleCase {
    double period;
    const char* text;
    int64_t ticks;
};

class VcdTimescaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(VcdTimescaleTest, SamplePeriodIsWholeInTheUnit) {
    const VcdTimescale t = ChooseVcdTimescale(GetParam().period);
    EXPECT_EQ(t.text, GetParam().text);
    EXPECT_EQ(t.ticksPerSample, GetParam().ticks);
}

// The rate list's periods are kept as floats: 1.28 µs must not come out as 1279999970 fs.
INSTANTIATE_TEST_SUITE_P(Rates, VcdTimescaleTest,
                         ::testing::Values(ScaleCase{2e-9, "1 ns", 2}, ScaleCase{5e-9, "1 ns", 5},
                                           ScaleCase{10e-9, "10 ns", 1},
                                           ScaleCase{static_cast<float>(1.28e-6), "10 ns", 128},
                                           ScaleCase{5e-9f * 32768.0f, "10 ns", 16384},
                                           ScaleCase{1e-3, "1 ms", 1}, ScaleCase{0.0, "1 ns", 1}));

std::string Dump(const ExportFixture& f, double period, bool vectors = true) {
    StringSink sink;
    WriteVcd(sink, {f.capture, &f.signals, &f.rows, period, vectors});
    return sink.text;
}

TEST(VcdWrite, HeaderWiresVectorsAndOnlyTheChanges) {
    ExportFixture f;
    f.SetBuses({0b1100});  // A0 (signal 2) and B0 (signal 3)
    f.signals.SetSignalName(2, "SDA line");
    for (int w = 0; w < kCaptureWords; ++w) f.capture.words[w] = w >= 3 ? 0b0100 : 0;
    f.capture.words[5] = 0b1100;
    f.capture.RecountSamples();
    f.capture.triggerSample = 7;
    const std::string d = Dump(f, 10e-9);
    EXPECT_NE(d.find("$timescale 10 ns $end"), std::string::npos);
    EXPECT_NE(d.find("$comment trigger sample 7 $end"), std::string::npos);
    EXPECT_NE(d.find("$var wire 1 # SDA_line $end"), std::string::npos) << d;
    EXPECT_NE(d.find("$var wire 2 C NewBus1 [1:0] $end"), std::string::npos) << d;
    // sample 3: A0 rises; sample 5: B0 rises; sample 6: B0 falls; the end at sample 2048
    const std::string body = d.substr(d.find("$enddefinitions"));
    EXPECT_NE(body.find("#3\n1#\nb01 C\n#5\n1$\nb11 C\n#6\n0$\nb01 C\n#2048\n"), std::string::npos) << body;
}

// Readers of one-bit wires only (libsigrok) drop a whole dump at its first vector.
TEST(VcdWrite, TheDefaultDumpHoldsOneBitWiresOnly) {
    ExportFixture f;
    f.SetBuses({0b1100});
    StringSink sink;
    WriteVcd(sink, {f.capture, &f.signals, &f.rows, 10e-9});
    EXPECT_EQ(sink.text.find("$var wire 2 "), std::string::npos) << sink.text;
    EXPECT_EQ(sink.text.find("\nb"), std::string::npos) << sink.text;
    EXPECT_NE(sink.text.find("$var wire 1 # A0 $end"), std::string::npos) << sink.text;
}

TEST(VcdWrite, CompressedCaptureCostsItsRunsNotItsSamples) {
    ExportFixture f;
    f.capture.SetCompressed(1);
    for (int p = 0; p < kCapturePairs; ++p) {
        f.capture.words[2 * p] = p & 1;       // ACLK toggles every run
        f.capture.words[2 * p + 1] = 976561;  // 976562 samples per run: about 10^9 in all
    }
    f.capture.RecountSamples();
    ASSERT_GT(f.capture.SampleCount(), 999'000'000);
    const std::string d = Dump(f, 2e-9);
    EXPECT_LT(d.size(), 64u * 1024u);
    EXPECT_NE(d.find("#" + std::to_string(f.capture.SampleCount() * 2) + "\n"), std::string::npos);
}

TEST(VcdRoundTrip, ADumpReadBackGivesTheSameSamples) {
    ExportFixture f;
    f.SetBuses({0xFFFF0});
    for (int w = 0; w < kCaptureWords; ++w)
        f.capture.words[w] = (static_cast<uint64_t>(w) * 0x9E3779B97F4A7C15u) >> 30;
    f.capture.RecountSamples();
    VcdCapture back;
    std::string error;
    ASSERT_TRUE(ReadVcd(Dump(f, 1.28e-6), 1.28e-6, back, error)) << error;
    for (int w = 0; w < kCaptureWords; ++w)
        ASSERT_EQ(back.words[w], f.capture.words[w] & kSignalBitsMask) << w;
    ASSERT_EQ(back.names.size(), 34u);
    EXPECT_EQ(back.names[0], (std::pair<int, std::string>{0, "ACLK"}));
    ASSERT_EQ(back.notes.size(), 1u);  // the bus vector is skipped, and says so
    EXPECT_NE(back.notes[0].find("NewBus1 is 16 bits wide"), std::string::npos);
}

// Another writer: nested scopes, a wire named after a signal, b vectors, x and z, a real,
// times that fall between samples.
constexpr const char* kForeignDump = R"($date today $end
$version other writer $end
$timescale 1ps $end
$scope module top $end
$scope module dut $end
$var wire 1 ! clk $end
$var reg 1 " b3 $end
$var wire 8 # data [7:0] $end
$var real 64 % level $end
$upscope $end
$upscope $end
$enddefinitions $end
#1000
$dumpvars
0!
x"
b00000000 #
r0.5 %
$end
#3000
1!
b1 "
#3500
0!
#9000
z!
)";

TEST(VcdRead, AnotherWritersConventions) {
    VcdCapture c;
    std::string error;
    ASSERT_TRUE(ReadVcd(kForeignDump, 2e-9, c, error)) << error;  // samples every 2000 ps from 1000 ps
    const uint64_t b3 = 1u << 9;
    // "b3" names signal B3 (index 9); "clk" takes the first free signal in list order: ACLK.
    EXPECT_EQ(c.names, (std::vector<std::pair<int, std::string>>{{0, "clk"}, {9, "b3"}}));
    EXPECT_EQ(c.words[0], 0u);       // 1000 ps: clk 0, b3 x → 0
    EXPECT_EQ(c.words[1], 1u | b3);  // 3000 ps: both rose at exactly this time
    EXPECT_EQ(c.words[2], b3);       // 5000 ps: clk fell at 3500
    EXPECT_EQ(c.words[4], b3);       // 9000 ps: z → 0
    EXPECT_EQ(c.words[2047], b3);
    ASSERT_EQ(c.notes.size(), 3u);
    EXPECT_NE(c.notes[0].find("data is 8 bits wide"), std::string::npos);
    EXPECT_NE(c.notes[1].find("real variable level"), std::string::npos);
    EXPECT_EQ(c.notes[2], "x and z values were read as 0");
}

struct RefusedCase {
    const char* name;
    std::string text;
    const char* why;
};

std::string Wires(int n) {
    std::string s = "$timescale 1 ns $end\n";
    for (int i = 0; i < n; ++i)
        s += "$var wire 1 w" + std::to_string(i) + " s" + std::to_string(i) + " $end\n";
    return s + "$enddefinitions $end\n#0\n";
}

class VcdRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(VcdRefused, SaysWhyAndLeavesTheResultEmpty) {
    VcdCapture c;
    c.words[0] = 7;
    std::string error;
    EXPECT_FALSE(ReadVcd(GetParam().text, 2e-9, c, error));
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
    EXPECT_EQ(c.words[0], 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VcdRefused,
    ::testing::Values(
        RefusedCase{"Empty", "", "no $enddefinitions"},
        RefusedCase{"NoWire", "$timescale 1 ns $end $enddefinitions $end #0", "no one-bit wire"},
        RefusedCase{"OnlyVectors", "$var wire 4 ! d $end $enddefinitions $end", "no one-bit wire"},
        RefusedCase{"ThirtyFiveWires", Wires(35), "35 one-bit wires"},
        RefusedCase{"UnendedSection", "$var wire 1 ! a", "has no $end"},
        RefusedCase{"BadScale", "$timescale 3 ns $end", "time scale \"3 ns\""},
        RefusedCase{"BadTime", Wires(1) + "#12x\n", "not a number"},
        RefusedCase{"BackwardTime", Wires(1) + "#5\n#4\n", "go backwards"},
        RefusedCase{"UnknownCode", Wires(1) + "1?\n", "unknown identifier ?"},
        RefusedCase{"Garbage", Wires(1) + "hello\n", "not a value change"},
        RefusedCase{"BadSize", "$var wire x ! a $end", "no valid size"}),
    [](const auto& info) { return info.param.name; });

TEST(VcdRead, ThirtyFourWiresFillEverySignal) {
    VcdCapture c;
    std::string error;
    ASSERT_TRUE(ReadVcd(Wires(34) + "1w33\n", 2e-9, c, error)) << error;
    ASSERT_EQ(c.names.size(), 34u);
    EXPECT_EQ(c.names[33].first, DisplayToSignal(33));
    EXPECT_EQ(c.words[0], uint64_t{1} << DisplayToSignal(33));
}

// A simulator's dump: bits written apart from their names, equal names in two scopes, more
// than 34 wires; chosen by name and scope path, named so that the scopes tell them apart.
TEST(VcdRead, SimulatorDumpsChosenByNameAndScopePath) {
    std::string dump = "$timescale 1 ns $end\n$scope module tb $end\n";
    for (int i = 0; i < 36; ++i)
        dump += "$var wire 1 w" + std::to_string(i) + " s" + std::to_string(i) + " $end\n";
    dump +=
        "$scope module a $end\n$var wire 1 ac clk $end\n$var wire 1 d0 d [0] $end\n$upscope $end\n"
        "$scope module b $end\n$var wire 1 bc clk $end\n$upscope $end\n$upscope $end\n$enddefinitions $end\n"
        "#0\n1ac\n0bc\n1d0\n#4\n0ac\n1bc\n";
    VcdTextInput list(dump);
    std::vector<ForeignWire> wires;
    std::string error;
    ASSERT_TRUE(ListVcdWires(list, wires, error)) << error;
    ASSERT_EQ(wires.size(), 39u);
    EXPECT_EQ(wires[37].path, "tb.a.d[0]");
    EXPECT_EQ(wires[37].name, "d[0]");

    VcdCapture c;
    VcdTextInput all(dump);
    EXPECT_FALSE(ReadVcd(all, {2e-9, {}}, c, error));
    EXPECT_NE(error.find("39 one-bit wires, more than the 34 signals: choose the wires"), std::string::npos)
        << error;
    VcdTextInput chosen(dump);
    ASSERT_TRUE(ReadVcd(chosen, {2e-9, {"tb.b.clk", "d[0]", "tb.a.clk"}}, c, error)) << error;
    EXPECT_EQ(c.names, (std::vector<std::pair<int, std::string>>{{0, "b.clk"}, {2, "d[0]"}, {4, "a.clk"}}));
    EXPECT_EQ(c.words[0], 0b10100u);  // b.clk 0, d[0] 1, a.clk 1
    EXPECT_EQ(c.words[2], 0b00101u);  // 4 ns: a.clk fell, b.clk rose
    VcdTextInput ambiguous(dump);
    EXPECT_FALSE(ReadVcd(ambiguous, {2e-9, {"clk"}}, c, error));
    EXPECT_NE(error.find("\"clk\" names 2 wires: give the scope path"), std::string::npos) << error;
}

// A vector's bits are wires of their own, taken only when chosen: by the indexes of its
// range (also a rising one), a short value extended with 0, or with x and z.
TEST(VcdRead, TheBitsOfVectorsWhenChosen) {
    const std::string dump =
        "$timescale 1 ns $end\n$var wire 4 ! d [3:0] $end\n$var wire 2 # u [0:1] $end\n"
        "$var wire 1 $ clk $end\n$enddefinitions $end\n#0\nb1010 !\nb10 #\n1$\n#2\nb1 !\nbx #\n#4\nbz1 !\n";
    VcdTextInput list(dump);
    std::vector<ForeignWire> wires;
    std::string error;
    ASSERT_TRUE(ListVcdWires(list, wires, error)) << error;
    ASSERT_EQ(wires.size(), 7u);
    EXPECT_EQ(wires[0].path, "d[3]");
    EXPECT_TRUE(wires[0].vectorBit);
    EXPECT_EQ(wires[4].path, "u[0]");
    EXPECT_FALSE(wires[6].vectorBit);

    VcdCapture c;
    ASSERT_TRUE(ReadVcd(dump, 2e-9, c, error)) << error;  // only clk without a choice
    ASSERT_EQ(c.names.size(), 1u);
    ASSERT_EQ(c.notes.size(), 2u);
    EXPECT_NE(c.notes[0].find("d is 4 bits wide: skipped"), std::string::npos);

    VcdTextInput chosen(dump);
    ASSERT_TRUE(ReadVcd(chosen, {2e-9, {"d[0]", "d[3]", "u[0]", "u[1]"}}, c, error)) << error;
    // d[0], d[3], u[0], u[1] on ACLK, A0, A1, A2 (signals 0, 2, 4, 6).
    EXPECT_EQ(c.words[0], 0b0010100u);  // d = 1010, u[0] = 1, u[1] = 0
    EXPECT_EQ(c.words[1], 0b0000001u);  // d = 0001, u = xx
    EXPECT_EQ(c.words[2], 0b0000001u);  // d = zzz1
    ASSERT_EQ(c.notes.size(), 1u);      // u's and d's notes dropped: their bits were read
    EXPECT_EQ(c.notes[0], "x and z values were read as 0");
}

// The reader stops at its 2048th sample: what follows is never read, however long or broken.
TEST(VcdRead, StopsOnceTheCaptureIsFull) {
    const std::string dump = Wires(1) + "1w0\n#4096\n0w0\n#4098\nnot a value change";
    VcdCapture c;
    std::string error;
    ASSERT_TRUE(ReadVcd(dump, 2e-9, c, error)) << error;
    EXPECT_EQ(c.words[2047], 1u);
    const std::string longToken = Wires(1) + std::string(kVcdMaxToken + 1, '1');
    EXPECT_FALSE(ReadVcd(longToken, 2e-9, c, error));
    EXPECT_NE(error.find("a token is longer than 65536 bytes"), std::string::npos) << error;
}

TEST(VcdRead, AGzipCompressedFile) {
    TempFolder folder;
    const std::string path = folder.File("d.vcd.gz");
    gzFile gz = gzopen(path.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    const std::string dump = Wires(2) + "1w1\n#2\n1w0\n";
    gzwrite(gz, dump.data(), static_cast<unsigned>(dump.size()));
    gzclose(gz);
    VcdFileInput in;
    std::string error;
    ASSERT_TRUE(in.Open(path, error)) << error;
    VcdCapture c;
    ASSERT_TRUE(ReadVcd(in, {2e-9, {}}, c, error)) << error;
    EXPECT_EQ(c.words[0], 0b100u);  // s1 on A0
    EXPECT_EQ(c.words[1], 0b101u);  // 2 ns: s0 on ACLK rose
    VcdFileInput folderInput;
    EXPECT_FALSE(folderInput.Open(folder.path.string(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
}

TEST(VcdExport, WritesThroughATemporaryFile) {
    TempFolder folder;
    ExportFixture f;
    const std::string path = folder.File("out.vcd");
    std::string error;
    ASSERT_TRUE(ExportVcd(path, {f.capture, &f.signals, &f.rows, 2e-9}, error)) << error;
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "$version Korvix $end");
    EXPECT_FALSE(ExportVcd(folder.File("missing/out.vcd"), {f.capture, &f.signals, &f.rows, 2e-9}, error));
}

}  // namespace
