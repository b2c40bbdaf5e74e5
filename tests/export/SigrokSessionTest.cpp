// SPDX-License-Identifier: GPL-3.0-or-later
// sigrok session files: a capture written and read back, sessions of other shapes (more
// probes, another rate, a start, version 1, analog channels), and what is refused.
#include <gtest/gtest.h>
#include <zip.h>

#include "ExportFixture.h"
#include "document/SigrokSession.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A zip of these entries, in memory.
std::string Zip(const Entries& entries) {
    zip_error_t e;
    zip_error_init(&e);
    // An empty buffer source: libzip writes the archive into it instead of into a file.
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &e);
    zip_t* z = zip_open_from_source(memory, ZIP_TRUNCATE, &e);
    // zip_close gives up the archive's hold on the source. This extra reference keeps the buffer
    // alive for reading it back, until zip_source_free below drops it.
    zip_source_keep(memory);
    // The entry sources point into the strings without copying them, and libzip reads them in
    // zip_close, so the entries must live until then.
    for (const auto& [name, data] : entries)
        zip_file_add(z, name.c_str(), zip_source_buffer(z, data.data(), data.size(), 0), 0);
    zip_close(z);
    std::string bytes;
    zip_source_open(memory);
    char block[4096];
    zip_int64_t n = 0;
    // The result is 0 at the end and negative on an error; both end the loop.
    while ((n = zip_source_read(memory, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(n));
    zip_source_close(memory);
    zip_source_free(memory);
    zip_error_fini(&e);
    return bytes;
}

// Probes count from 1 and their names from 0, so probe1 is D0. The unit size is the number of
// bytes per sample, and the extra text is added at the end of the device section.
std::string Metadata(int probes, const std::string& rate, int unitSize, const std::string& more = "") {
    std::string m = "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\ntotal probes=" +
                    std::to_string(probes) + "\nsamplerate=" + rate + "\n";
    for (int p = 1; p <= probes; ++p) m += "probe" + std::to_string(p) + "=D" + std::to_string(p - 1) + "\n";
    return m + "unitsize=" + std::to_string(unitSize) + "\n" + more;
}

// `count` samples of one byte: sample i is i.
std::string Counting(int count) {
    std::string s;
    // A byte holds 0 to 255, so a count above 256 would start again at 0.
    for (int i = 0; i < count; ++i) s += static_cast<char>(i);
    return s;
}

TEST(SigrokSession, ACaptureWrittenReadsBackWithItsSamplesNamesAndRate) {
    ExportFixture f;
    f.signals.SetSignalName(2, "SDA");
    // The product wraps at 64 bits, and the shift by 30 leaves its upper 34 bits, one for each
    // signal.
    for (int w = 0; w < kCaptureWords; ++w)
        f.capture.words[w] = (static_cast<uint64_t>(w) * 0x9E3779B97F4A7C15u) >> 30;
    f.capture.RecountSamples();
    StringSink sink;
    std::string error;
    ASSERT_TRUE(WriteSigrokSession(sink, {f.capture, &f.signals, &f.rows, 1.28e-6}, error)) << error;
    SigrokSession session;
    ASSERT_TRUE(session.OpenBytes(sink.text, error)) << error;
    // One sample each 1.28 µs is 1 / 0.00000128 = 781250 samples per second.
    EXPECT_DOUBLE_EQ(session.SampleRate(), 781250.0);
    ASSERT_EQ(session.Wires().size(), 34u);
    // In the list order: ACLK, then A0 (signal 2, here "SDA"), ..., BCLK at probe 18.
    EXPECT_EQ(session.Wires()[1].name, "SDA");
    EXPECT_EQ(session.Wires()[17].name, "BCLK");
    VcdCapture back;
    // The same sample period, a start at 0 and an empty name list, which asks for all wires; the
    // words must then come back one to one.
    ASSERT_TRUE(session.Read({static_cast<float>(1.28e-6), 0, {}}, back, error)) << error;
    for (int w = 0; w < kCaptureWords; ++w)
        ASSERT_EQ(back.words[w], f.capture.words[w] & kSignalBitsMask) << w;
    ASSERT_EQ(back.names.size(), 34u);
    // The number is the signal's index, not the probe's: BCLK is at place 17 in the file and
    // returns to signal 1 by its name.
    EXPECT_EQ(back.names[17], (std::pair<int, std::string>{1, "BCLK"}));
    // "SDA" is no signal's name: it takes the first signal no other probe's name claims.
    EXPECT_EQ(back.names[1].first, DisplayToSignal(1));
    EXPECT_TRUE(back.notes.empty());
}

TEST(SigrokSession, ACompressedCaptureIsExpandedUpToTheBound) {
    ExportFixture f;
    f.capture.SetCompressed(1);
    for (int p = 0; p < kCapturePairs; ++p) {
        // Signal 0 follows the lowest bit of the run number, so even runs read 0 and odd runs read
        // 1.
        f.capture.words[2 * p] = p & 1;
        f.capture.words[2 * p + 1] = 9;  // 10 samples per run
    }
    f.capture.RecountSamples();
    StringSink sink;
    std::string error;
    ASSERT_TRUE(WriteSigrokSession(sink, {f.capture, &f.signals, &f.rows, 2e-9}, error)) << error;
    SigrokSession session;
    ASSERT_TRUE(session.OpenBytes(sink.text, error)) << error;
    VcdCapture back;
    // The start at sample 15 lies in the middle of run 1. Five of its samples are left, so word 5
    // is sample 20, the first of run 2.
    ASSERT_TRUE(session.Read({2e-9, 15, {}}, back, error)) << error;
    EXPECT_EQ(back.words[0], 1u);  // samples 15 … 19 are run 1
    EXPECT_EQ(back.words[5], 0u);
    EXPECT_EQ(back.words[2047], 0u);  // sample 2062: run 206

    // The repeat count is again one less than the run. The other 1023 runs add 10230 samples,
    // which gives the 4294977526 in the message.
    f.capture.words[1] = 0xFFFFFFFF;  // run 0 alone is 2^32 samples
    f.capture.RecountSamples();
    StringSink refused;
    EXPECT_FALSE(WriteSigrokSession(refused, {f.capture, &f.signals, &f.rows, 2e-9}, error));
    EXPECT_NE(error.find("expands to 4294977526 samples, more than the 8388608"), std::string::npos) << error;
    // The refusal has to come before the first byte reaches the sink.
    EXPECT_TRUE(refused.text.empty());
}

TEST(SigrokSession, AnotherRateIsResampledFromTheStart) {
    // 1 MHz, 8 probes, sample i holds i: at 2 µs per sample, sample k is session sample 10 + 2k.
    const std::string sr = Zip({{"version", "2"},
                                {"metadata", Metadata(8, "1 MHz", 1)},
                                {"logic-1-1", Counting(100)},
                                {"logic-1-2", Counting(100)}});
    SigrokSession session;
    std::string error;
    ASSERT_TRUE(session.OpenBytes(sr, error)) << error;
    // The two chunks of 100 samples form one run of samples, numbered on from the first chunk to
    // the second.
    EXPECT_EQ(session.SampleCount(), 200u);
    VcdCapture c;
    ASSERT_TRUE(session.Read({2e-6, 10, {"D0", "D1", "D7"}}, c, error)) << error;
    // D0, D1, D7 take ACLK, A0, A1 (signals 0, 2, 4).
    const auto expect = [](int value) {
        // Takes bits 0, 1 and 7 of the sample byte and moves them to the bits of their signals.
        // The value 10 is binary 1010, so just D1 is set and the word is 4.
        return uint64_t(value & 1) | uint64_t((value >> 1) & 1) << 2 | uint64_t((value >> 7) & 1) << 4;
    };
    EXPECT_EQ(c.words[0], expect(10));
    EXPECT_EQ(c.words[1], expect(12));
    EXPECT_EQ(c.words[50], expect(10));    // 110: the second chunk's sample 10
    // Word 95 would be session sample 10 + 190 = 200, one past the end. From there on the last
    // value, 99, stays.
    EXPECT_EQ(c.words[2047], expect(99));  // held after the end
    ASSERT_EQ(c.notes.size(), 1u);
    EXPECT_NE(c.notes[0].find("ends after 200 samples"), std::string::npos);
}

TEST(SigrokSession, VersionOneAndAnalogChannels) {
    // In version 1 the samples are in a single entry, logic-1, without a chunk number behind it.
    const std::string sr = Zip({{"version", "1"},
                                {"metadata", Metadata(2, "200 kHz", 1, "total analog=2\nanalog3=A0\n")},
                                {"logic-1", std::string("\x01\x02\x03", 3)}});
    SigrokSession session;
    std::string error;
    ASSERT_TRUE(session.OpenBytes(sr, error)) << error;
    EXPECT_DOUBLE_EQ(session.SampleRate(), 200000.0);
    EXPECT_EQ(session.SampleCount(), 3u);
    VcdCapture c;
    ASSERT_TRUE(session.Read({5e-6, 0, {}}, c, error)) << error;
    EXPECT_EQ(c.words[0], 1u);
    EXPECT_EQ(c.words[1], 4u);  // D1 is on A0 (signal 2)
    // The third byte, 3, sets D0 and D1: 1 for signal 0 and 4 for signal 2.
    EXPECT_EQ(c.words[2], 5u);
    ASSERT_GE(c.notes.size(), 1u);
    // The note counts the declared total of 2, though the metadata names just one analog channel.
    EXPECT_NE(c.notes[0].find("2 analog channel(s) skipped"), std::string::npos);
}

TEST(SigrokSession, MoreThan34ProbesAreChosenByName) {
    std::string samples(5 * 4, '\0');
    // Each sample takes 5 bytes with the lowest probe in the lowest bit, so byte 4 holds probes 33
    // to 40 and its bit 0 is probe 33.
    samples[4] = 0x01;  // sample 0, probe 33 (D32)
    const std::string sr =
        Zip({{"version", "2"}, {"metadata", Metadata(40, "1 MHz", 5)}, {"logic-1-1", samples}});
    SigrokSession session;
    std::string error;
    ASSERT_TRUE(session.OpenBytes(sr, error)) << error;
    VcdCapture c;
    // An empty list asks for all 40 probes, which don't fit. Naming some of them, as below, is the
    // way to read such a file.
    EXPECT_FALSE(session.Read({1e-6, 0, {}}, c, error));
    EXPECT_NE(error.find("40 one-bit wires, more than the 34 signals"), std::string::npos) << error;
    ASSERT_TRUE(session.Read({1e-6, 0, {"D32", "D0"}}, c, error)) << error;
    // Signals are given out in the order of the names asked for: D32 goes to signal 0 and D0 to
    // signal 2, so the set probe 33 appears as bit 0.
    EXPECT_EQ(c.words[0], 1u);
    EXPECT_EQ(c.names, (std::vector<std::pair<int, std::string>>{{0, "D32"}, {2, "D0"}}));
}

struct RefusedCase {
    const char* name;
    std::string bytes;
    const char* why;
};

class SigrokRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SigrokRefused, SaysWhy) {
    SigrokSession session;
    std::string error;
    VcdCapture c;
    const bool opened = session.OpenBytes(GetParam().bytes, error);
    // Some files are refused on opening and others on reading. Read runs only after a successful
    // opening, and the error of whichever step failed must contain the reason.
    EXPECT_FALSE(opened && session.Read({1e-6, 0, {}}, c, error));
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

// TooManyProbes declares 9 probes for one-byte samples, which hold 8. NoSamples lacks just the
// logic entries, and HugeMetadata is one byte over the bound. The case name becomes part of the
// test name, so it must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, SigrokRefused,
    ::testing::Values(
        RefusedCase{"NotAZip", "$timescale 1 ns $end", "can't be read"},
        RefusedCase{"NoVersion", Zip({{"metadata", Metadata(1, "1 MHz", 1)}}), "it has no version"},
        RefusedCase{"VersionThree", Zip({{"version", "3"}, {"metadata", Metadata(1, "1 MHz", 1)}}),
                    "version \"3\" is not 1 or 2"},
        RefusedCase{"NoMetadata", Zip({{"version", "2"}}), "it has no metadata"},
        RefusedCase{"NoDevice", Zip({{"version", "2"}, {"metadata", "[global]\n"}}), "no [device 1] section"},
        RefusedCase{"WideUnits", Zip({{"version", "2"}, {"metadata", Metadata(1, "1 MHz", 9)}}), "unit size"},
        RefusedCase{"TooManyProbes", Zip({{"version", "2"}, {"metadata", Metadata(9, "1 MHz", 1)}}),
                    "probe count"},
        RefusedCase{"NoProbe", Zip({{"version", "2"}, {"metadata", Metadata(0, "1 MHz", 1)}}),
                    "no logic probe"},
        RefusedCase{"NoSamples", Zip({{"version", "2"}, {"metadata", Metadata(1, "1 MHz", 1)}}),
                    "it has 0 samples"},
        RefusedCase{"HugeMetadata",
                    Zip({{"version", "2"}, {"metadata", std::string(kSigrokMaxMetadataBytes + 1, 'x')}}),
                    "larger than 1048576 bytes"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
