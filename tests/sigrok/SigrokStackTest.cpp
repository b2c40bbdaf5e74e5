// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of sigrok decoder stacks: the command line's layers and the side file's lines.
#include <gtest/gtest.h>

#include "decode/SigrokStack.h"

namespace {

// Layers and stacks are formatted to text and parsed back, and both directions are checked against
// literal strings. A colon separates the parts of a layer and a space separates layers, so values
// carry these characters as percent escapes. Signal names are then resolved to indices.
TEST(SigrokStack, LayersRoundTripWithEscapes) {
    const SigrokLayer layer{"uart", {{"rx", "B0"}, {"baudrate", "9600"}, {"format", "a:b=c d%"}}};
    const std::string text = FormatSigrokLayer(layer);
    EXPECT_EQ(text, "uart:rx=B0:baudrate=9600:format=a%3Ab%3Dc%20d%25");
    EXPECT_EQ(ParseSigrokLayer(text), layer);
}

// Hidden rows follow the assignments, each as "-id", escaped as values are.
TEST(SigrokStack, HiddenRowsRoundTrip) {
    const SigrokLayer layer{"uart", {{"rx", "B0"}}, {"rx-warnings", "odd:row"}};
    const std::string text = FormatSigrokLayer(layer);
    EXPECT_EQ(text, "uart:rx=B0:-rx-warnings:-odd%3Arow");
    EXPECT_EQ(ParseSigrokLayer(text), layer);
    // Parsing also accepts a hidden row ahead of an assignment, although formatting writes it
    // last.
    const auto given = ParseSigrokLayer("uart:-rx-warnings:baudrate=9600");
    ASSERT_TRUE(given);
    EXPECT_EQ(given->hiddenRows, std::vector<std::string>{"rx-warnings"});
    EXPECT_FALSE(SigrokRowShown(*given, "rx-warnings"));
    EXPECT_TRUE(SigrokRowShown(*given, "rx-data"));
}

TEST(SigrokStack, StackIsOneLineBottomFirst) {
    const SigrokStack stack{{{"i2c", {{"scl", "A0"}, {"sda", "A1"}}}, {"eeprom24xx", {{"chip", "generic"}}}}};
    EXPECT_EQ(FormatSigrokStack(stack), "i2c:scl=A0:sda=A1 eeprom24xx:chip=generic");
    EXPECT_EQ(ParseSigrokStack(FormatSigrokStack(stack)), stack);
}

TEST(SigrokStack, MalformedTextIsRefused) {
    // Among these are an assignment without "=", an empty key, an escape cut short, one with a
    // non-hex digit, and a "-" with no row id.
    for (const char* bad :
         {"", ":rx=B0", "uart:rx", "uart:=B0", "uart:rx=%4", "uart:rx=%G0", "uart:-", "uart:-%G0"})
        EXPECT_FALSE(ParseSigrokLayer(bad)) << bad;
    EXPECT_FALSE(ParseSigrokStack("   "));
}

TEST(SigrokStack, SignalsByNameOrIndex) {
    EXPECT_EQ(ParseSigrokSignal("ACLK"), 0);
    // Names are matched regardless of case.
    EXPECT_EQ(ParseSigrokSignal("b0"), 3);
    EXPECT_EQ(ParseSigrokSignal("A15"), 32);
    EXPECT_EQ(ParseSigrokSignal("33"), 33);
    // 33 is the highest index accepted; anything unresolved gives -1.
    EXPECT_EQ(ParseSigrokSignal("34"), -1);
    EXPECT_EQ(ParseSigrokSignal("A16"), -1);
    EXPECT_EQ(ParseSigrokSignal(""), -1);
}

}  // namespace
