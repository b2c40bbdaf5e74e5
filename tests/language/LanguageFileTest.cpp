// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the language-file reader and writer.
#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "language/LanguageFile.h"

using shell::LanguageFile;

namespace {

// Most inputs here are built by the encoder under test, so reading is checked against its output;
// the encoder itself is checked against literal bytes further down.
std::vector<std::uint8_t> Utf16(std::string_view s) {
    return LanguageFile::Encode(s);
}

// Empty lines and lines of blanks are skipped, and the last line counts although no line end
// follows it.
TEST(LanguageFile, ReadsIdsAndTextsInFileOrder) {
    const auto items = LanguageFile::Parse(
        Utf16("[App]\r\n\r\n800=Datei\r\n8888= Deutsch\r\n  \r\n80009=Drucken...#Strg+P"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, "800");
    EXPECT_EQ(items[0].text, "Datei");
    EXPECT_EQ(items[1].text, " Deutsch");  // the text keeps its leading blank
    EXPECT_EQ(items[2].text, "Drucken...#Strg+P");
}

// A bare \n ends a line as well as \r\n does. An id with nothing after the equals sign is still an
// item, and the last character of id 2 needs a surrogate pair in UTF-16, so it covers joining the
// two halves again.
TEST(LanguageFile, KeepsTextAfterTheFirstEqualsAndNonAsciiCharacters) {
    const auto items = LanguageFile::Parse(Utf16("[App]\n1=a=b\n2=Größe 宋体 \xF0\x9F\x98\x80\n3=\n"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "a=b");
    EXPECT_EQ(items[1].text, "Größe 宋体 \xF0\x9F\x98\x80");
    EXPECT_EQ(items[2].text, "");
}

// Both entries stay, in file order; the reader leaves it to its caller which of them counts.
TEST(LanguageFile, KeepsRepeatedIds) {
    const auto items = LanguageFile::Parse(Utf16("[App]\r\n5=one\r\n5=two\r\n"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, "two");
}

struct BadFile {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

// Removes the two bytes of the mark and leaves well-formed little-endian text, so the missing mark
// is the sole reason for refusal.
std::vector<std::uint8_t> WithoutBom(std::string_view s) {
    auto b = Utf16(s);
    b.erase(b.begin(), b.begin() + 2);
    return b;
}

// Adds raw bytes behind encoded text, for content given byte by byte: half a unit, a zero unit or
// a lone surrogate.
std::vector<std::uint8_t> Appended(std::vector<std::uint8_t> b, std::vector<std::uint8_t> tail) {
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// One bad spot discards the whole file, including good items before it: "line without equals" has
// a valid 1=x first. The two surrogate cases differ: D800 stands at the very end with no partner,
// while DC00 is followed by an ordinary A.
TEST(LanguageFile, AnythingButTheFormGivesNoItems) {
    const std::vector<BadFile> cases = {
        {"empty", {}},
        {"lone byte-order mark", {0xFF, 0xFE}},
        {"no byte-order mark", WithoutBom("[App]\r\n1=x\r\n")},
        {"big-endian mark", {0xFE, 0xFF, 0, '[', 0, 'A'}},
        {"UTF-8 text", {'[', 'A', 'p', 'p', ']', '\n', '1', '=', 'x'}},
        {"odd length", Appended(Utf16("[App]\r\n1=x\r\n"), {0x41})},
        {"no section header", Utf16("1=x\r\n")},
        {"other section", Utf16("[Menu]\r\n1=x\r\n")},
        {"line without equals", Utf16("[App]\r\n1=x\r\nhello\r\n")},
        {"id not decimal", Utf16("[App]\r\n1a=x\r\n")},
        {"empty id", Utf16("[App]\r\n=x\r\n")},
        {"NUL character", Appended(Utf16("[App]\r\n1=x"), {0, 0})},
        {"unpaired high surrogate", Appended(Utf16("[App]\r\n1=x"), {0x00, 0xD8})},
        {"unpaired low surrogate", Appended(Utf16("[App]\r\n1=x"), {0x00, 0xDC, 0x41, 0x00})},
    };
    for (const auto& c : cases) EXPECT_TRUE(LanguageFile::Parse(c.bytes).empty()) << c.what;
}

// A well-formed file without items gives the same empty result as a refused one, so callers can't
// tell the two apart.
TEST(LanguageFile, HeaderAloneGivesNoItems) {
    EXPECT_TRUE(LanguageFile::Parse(Utf16("\r\n[App]\r\n\r\n")).empty());
}

// Too many items are cut off rather than refused, unlike errors of form. Ids count from 0, so the
// last one kept is kMaxItems - 1.
TEST(LanguageFile, StopsAtTheItemLimit) {
    std::string text = "[App]\n";
    for (std::size_t i = 0; i < LanguageFile::kMaxItems + 5; ++i) text += std::to_string(i) + "=t\n";
    const auto items = LanguageFile::Parse(Utf16(text));
    ASSERT_EQ(items.size(), LanguageFile::kMaxItems);
    EXPECT_EQ(items.back().id, std::to_string(LanguageFile::kMaxItems - 1));
}

// U+00E9 takes two bytes in UTF-8 but one unit here, E9 00. U+1F600 needs a pair: less 0x10000 it
// is 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00, each written
// low byte first.
TEST(LanguageFile, EncodeWritesByteOrderMarkAndLittleEndianUnits) {
    EXPECT_EQ(Utf16("A\xC3\xA9"), (std::vector<std::uint8_t>{0xFF, 0xFE, 'A', 0, 0xE9, 0}));
    EXPECT_EQ(Utf16("\xF0\x9F\x98\x80"), (std::vector<std::uint8_t>{0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}));
}

// The good file at the end shows that the empty results before it come from the files and not from
// a reader that finds nothing in this folder.
TEST(LanguageFile, ReadFileOfMissingOrForeignFileGivesNoItems) {
    TempFolder folder;
    EXPECT_TRUE(LanguageFile::ReadFile(folder.File("missing.lug")).empty());
    folder.Write("foreign.lug", {'M', 'Z', 0x90, 0});
    EXPECT_TRUE(LanguageFile::ReadFile(folder.File("foreign.lug")).empty());
    folder.Write("good.lug", Utf16("[App]\r\n8888= Test\r\n"));
    EXPECT_EQ(LanguageFile::ReadFile(folder.File("good.lug")).size(), 1u);
}

}  // namespace
