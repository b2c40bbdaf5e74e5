// SPDX-License-Identifier: GPL-3.0-or-later
// The sigrok decoders through the library: a test decoder's declarations, its annotations
// up to the error it raises, and stacks refused before anything is decoded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "base/CaptureBuffer.h"
#include "sigrok/SigrokLibrary.h"

namespace {

// Small synthetic captures go through the real decoder library here, and the tests check the rows
// of annotations, the error text and the refused flag that come back. The library is reached
// through Library(), which prepares the environment first, and a test skips itself where the
// library is unavailable. RiseAt gives the test decoder a rising edge on signal kData, while
// UartOnSignal0 gives the uart decoder whole frames. An error raised during decoding keeps the
// rows; a stack refused beforehand comes back without them.
constexpr int kData = 3;  // B0

// The library finds the test decoder beside the installed ones; Python writes nothing there.
SigrokLibrary& Library() {
    // The static's initialiser runs once, on the first call, so both variables are set before this
    // function first asks for Instance(). Python reads PYTHONDONTWRITEBYTECODE when its
    // interpreter starts, so setting it later would have no effect.
    static const bool once = [] {
        setenv("SIGROKDECODE_DIR", KORVIX_TEST_DECODERS, 1);
        setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
        return true;
    }();
    (void)once;
    return SigrokLibrary::Instance();
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper the test would carry on. The closing static_assert takes the semicolon written
// after the macro.
#define REQUIRE_LIBRARY()                                           \
    if (!Library().Available()) GTEST_SKIP() << Library().Reason(); \
    static_assert(true)

CaptureBuffer RiseAt(int sample) {
    CaptureBuffer c;
    // For sample 100 the words from 100 to the end hold 1 << 3 = 8; the earlier ones stay as
    // CaptureBuffer constructs them.
    for (int i = sample; i < kCaptureWords; ++i)
        c.words[static_cast<std::size_t>(i)] = std::uint64_t{1} << kData;
    c.hasData = 1;
    return c;
}

TEST(SigrokLibrary, TestDecoderDeclaresEachOptionType) {
    REQUIRE_LIBRARY();
    const auto info = Library().Decoder("korvix_raise");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->longName, "Korvix test decoder");
    ASSERT_EQ(info->channels.size(), 2u);
    EXPECT_FALSE(info->channels[0].optional);
    EXPECT_TRUE(info->channels[1].optional);
    ASSERT_EQ(info->options.size(), 4u);
    EXPECT_EQ(info->options[0].type, SigrokOptionType::kInteger);
    // Defaults arrive as text whatever the option's type.
    EXPECT_EQ(info->options[0].defaultValue, "3");
    EXPECT_EQ(info->options[1].type, SigrokOptionType::kReal);
    EXPECT_EQ(info->options[1].defaultValue, "0.5");
    EXPECT_EQ(info->options[2].type, SigrokOptionType::kText);
    EXPECT_EQ(info->options[3].choices, (std::vector<std::string>{"fast", "slow"}));
    ASSERT_EQ(info->rows.size(), 2u);
    EXPECT_EQ(info->rows[1].classes, std::vector<int>{1});
}

TEST(SigrokLibrary, DecoderErrorIsReportedWithWhatCameBefore) {
    REQUIRE_LIBRARY();
    SigrokStack stack{
        {{"korvix_raise", {{"data", "B0"}, {"count", "7"}, {"word", "hi"}, {"speed", "slow"}}}}};
    const SigrokDecodeResult r = Library().Decode(RiseAt(100), 1e-6, stack);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].rowId, "notes");
    ASSERT_EQ(r.rows[0].items.size(), 1u);
    // The box starts at the edge, sample 100, and its text joins the word, count and speed given
    // above, which proves that the option values reached the decoder.
    EXPECT_EQ(r.rows[0].items[0], (DecoderAnnotation{100, 102, "hi 7 slow", AnnotationKind::Box}));
    EXPECT_TRUE(r.rows[1].items.empty());
    EXPECT_NE(r.error.find("The sigrok decoder stopped"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("korvix test failure"), std::string::npos) << r.error;
    EXPECT_FALSE(r.refused);
}

// A hidden row is neither decoded nor listed; the rows after it keep their order.
TEST(SigrokLibrary, HiddenRowIsLeftOut) {
    REQUIRE_LIBRARY();
    SigrokStack stack{{{"korvix_raise", {{"data", "B0"}}, {"notes"}}}};
    const SigrokDecodeResult r = Library().Decode(RiseAt(100), 1e-6, stack);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].rowId, "others");
    EXPECT_TRUE(r.rows[0].items.empty());  // the note went to the hidden row
    // Hiding the row does not stop the decoder: it still runs as far as its error.
    EXPECT_NE(r.error.find("korvix test failure"), std::string::npos) << r.error;
}

// A decoding cancelled before its first block puts out nothing and says so.
TEST(SigrokLibrary, CancelledDecodingStops) {
    REQUIRE_LIBRARY();
    SigrokStack stack{{{"korvix_raise", {{"data", "B0"}}}}};
    const std::atomic<bool> cancel{true};
    SigrokLimits limits;
    // The limits hold only a pointer, so the flag has to outlive the Decode call.
    limits.cancel = &cancel;
    const SigrokDecodeResult r = Library().Decode(RiseAt(100), 1e-6, stack, limits);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_TRUE(r.rows[0].items.empty());
    EXPECT_EQ(r.error, "The sigrok decoding was cancelled.");
}

TEST(SigrokLibrary, OutputBeyondTheBoundIsDroppedWithAMessage) {
    REQUIRE_LIBRARY();
    // The signal is given by index this time: 3 is the same signal as B0.
    SigrokStack stack{{{"korvix_raise", {{"data", "3"}}}}};
    SigrokLimits limits;
    // A bound of 0 leaves no room even for the first annotation, yet both rows are still listed
    // and the decoder still runs to its error.
    limits.maxAnnotations = 0;
    const SigrokDecodeResult r = Library().Decode(RiseAt(5), 1e-6, stack, limits);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_TRUE(r.rows[0].items.empty());
    EXPECT_NE(r.error.find("korvix test failure"), std::string::npos) << r.error;
}

// uart frames of 0x55 at 100000 baud on signal 0, sampled at 1 MHz: ten samples a bit.
CaptureBuffer UartOnSignal0() {
    CaptureBuffer c;
    for (int i = 0; i < kCaptureWords; ++i) {
        // A frame repeats every 200 samples, 20 slots of ten. Sample 1025 gives 25 / 10 = slot 2,
        // which is bit 1 of 0x55, so the line is low there.
        const int bit = (i % 200) / 10;  // idle, start, eight data bits, stop, then idle
        const bool level = bit == 0 ? false : bit <= 8 ? ((0x55 >> (bit - 1)) & 1) != 0 : true;
        // The window begins on a multiple of 200, so it opens with a start bit and holds ten
        // complete frames; outside it the line idles high.
        const bool frame = i >= 1000 && i < 3000;
        c.words[static_cast<std::size_t>(i)] = (!frame || level) ? 1u : 0u;
    }
    c.hasData = 1;
    return c;
}

// A decoder whose channels are all optional and none given a signal reads no signal: left to
// itself the library would read signal 0, 1, ... in their place.
TEST(SigrokLibrary, DecoderWithNoSignalsGivenDecodesNothing) {
    REQUIRE_LIBRARY();
    const std::pair<std::vector<std::pair<std::string, std::string>>, bool> cases[] = {
        {{{"rx", "0"}, {"baudrate", "100000"}}, true},
        {{{"baudrate", "100000"}}, false},
    };
    // Both cases decode the same capture, whose signal 0 carries readable frames, so a fallback to
    // that signal would show up as annotations in the second case.
    for (const auto& [given, decoded] : cases) {
        SigrokStack stack{{{"uart", given}}};
        const SigrokDecodeResult r = Library().Decode(UartOnSignal0(), 1e-6, stack);
        ASSERT_FALSE(r.rows.empty()) << r.error;
        std::size_t items = 0;
        for (const auto& row : r.rows) items += row.items.size();
        EXPECT_EQ(items > 0, decoded) << given.size() << " " << r.error;
    }
}

// One refused stack: the name becomes the test's suffix, and the message is a part of the expected
// error, not its whole text.
struct Refusal {
    const char* name;
    SigrokStack stack;
    const char* message;
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, BeforeDecoding) {
    REQUIRE_LIBRARY();
    const SigrokDecodeResult r = Library().Decode(RiseAt(5), 1e-6, GetParam().stack);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(r.refused);
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// The entries about a wrong option or row still give data a valid signal, so that a missing
// required channel cannot be the reason for the refusal.
const Refusal kRefusals[] = {
    {"UnknownDecoder", {{{"no_such_decoder", {}}}}, "There is no sigrok decoder 'no_such_decoder'"},
    {"MissingChannel", {{{"korvix_raise", {}}}}, "needs a signal for its channel data"},
    {"BadSignal", {{{"korvix_raise", {{"data", "C7"}}}}}, "not 'C7'"},
    {"UnknownKey",
     {{{"korvix_raise", {{"data", "B0"}, {"colour", "red"}}}}},
     "no channel or option 'colour'"},
    {"IntegerNotANumber", {{{"korvix_raise", {{"data", "B0"}, {"count", "many"}}}}}, "takes a whole number"},
    {"RealNotANumber", {{{"korvix_raise", {{"data", "B0"}, {"ratio", "half"}}}}}, "takes a number"},
    {"ValueNotAChoice", {{{"korvix_raise", {{"data", "B0"}, {"speed", "warp"}}}}}, "takes one of fast, slow"},
    {"UnknownRow",
     {{{"korvix_raise", {{"data", "B0"}}, {"others", "extra"}}}},
     "has no annotation row 'extra'"},
    {"BottomLayerReadsADecoder", {{{"eeprom24xx", {}}}}, "eeprom24xx reads the output of another decoder"},
    {"StackOnANonMatchingInput",
     {{{"korvix_raise", {{"data", "B0"}}}, {"eeprom24xx", {}}}},
     "cannot take the output"},
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Sigrok, Refused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
