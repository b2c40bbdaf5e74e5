// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of lan.set reading and writing.
#include <gtest/gtest.h>

#include <cstring>

#include "common/FileSizeLimit.h"
#include "common/TempFolder.h"
#include "shell/LanguageChoiceFile.h"

using shell::LanguageChoiceFile;

namespace {

// Writes each index over the previous file and reads it back. The values cover -1, which stands
// for the built-in texts, the first language, and 70000, which would not survive being cut to 16
// bits.
TEST(LanguageChoiceFile, WriteThenReadKeepsTheIndex) {
    TempFolder folder;
    std::string message;
    for (int index : {-1, 0, 5, 70000}) {
        ASSERT_TRUE(LanguageChoiceFile::Write(folder.File("lan.set"), index, message));
        EXPECT_EQ(LanguageChoiceFile::Read(folder.File("lan.set")), index);
    }
    // 100 bytes of header and 4 of index, whatever the index is.
    EXPECT_EQ(std::filesystem::file_size(folder.File("lan.set")), 104u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"lan.set"});  // no temporary file left
}

TEST(LanguageChoiceFile, Layout) {
    // -2 is 0xFFFFFFFE in 32 bits; stored with the low byte first it becomes FE FF FF FF at bytes
    // 100 to 103.
    const auto bytes = LanguageChoiceFile::Encode(-2);
    ASSERT_EQ(bytes.size(), 104u);
    EXPECT_EQ(bytes[0], 'V');
    EXPECT_EQ(bytes[1], 0);
    // Characters take two bytes, low byte first, so byte 22 is the twelfth character. From byte 24
    // the header is zero padding up to byte 99.
    EXPECT_EQ(bytes[22], 'C');
    EXPECT_EQ(bytes[24], 0);
    EXPECT_EQ(bytes[99], 0);
    EXPECT_EQ(bytes[100], 0xFE);
    EXPECT_EQ(bytes[103], 0xFF);
}

TEST(LanguageChoiceFile, RefusesForeignOrShortFiles) {
    auto lower = LanguageChoiceFile::Encode(1);
    // Steps over the low bytes of the twelve header characters and turns capitals into small
    // letters.
    for (int i = 0; i < 12; ++i)
        if (lower[2 * i] >= 'A' && lower[2 * i] <= 'Z') lower[2 * i] += 'a' - 'A';
    EXPECT_EQ(LanguageChoiceFile::Parse(lower), std::nullopt);  // case-sensitive

    auto shortened = LanguageChoiceFile::Encode(1);
    shortened.pop_back();
    EXPECT_EQ(LanguageChoiceFile::Parse(shortened), std::nullopt);

    EXPECT_EQ(LanguageChoiceFile::Parse(std::vector<std::uint8_t>(200, 0)), std::nullopt);

    // Bytes after the 104th are ignored; only a file that is too short is refused.
    auto trailing = LanguageChoiceFile::Encode(3);
    trailing.push_back(0x55);
    EXPECT_EQ(LanguageChoiceFile::Parse(trailing), 3);

    TempFolder folder;
    EXPECT_EQ(LanguageChoiceFile::Read(folder.File("missing")), std::nullopt);
}

// A header that differs in one place only is foreign: each character, both bytes of it.
TEST(LanguageChoiceFile, RefusesAHeaderWrongInOnePlace) {
    // For the twelve-character header `last` is 11, so the cases below change bytes 0, 10, 22, 1
    // and 23.
    const std::size_t last = std::strlen(LanguageChoiceFile::kHeaderText) - 1;
    struct Case {
        const char* where;
        std::size_t byte;
    } cases[] = {
        {"first character", 0},
        {"middle character", 2 * (last / 2)},
        {"last character", 2 * last},
        {"high byte of the first character", 1},
        {"high byte of the last character", 2 * last + 1},
    };
    for (const Case& c : cases) {
        auto bytes = LanguageChoiceFile::Encode(1);
        ASSERT_LT(c.byte, bytes.size());
        // Flipping one bit changes the byte whatever its value was.
        bytes[c.byte] ^= 0x01;
        EXPECT_EQ(LanguageChoiceFile::Parse(bytes), std::nullopt) << c.where;
    }
}

TEST(LanguageChoiceFile, WriteFailureNamesTheReason) {
    TempFolder folder;
    std::string message;
    EXPECT_FALSE(LanguageChoiceFile::Write(folder.File("no/such/dir/lan.set"), 0, message));
    // `rfind` with position 0 can match only at the start, so this tests for a prefix. The next
    // check asks for a reason after it.
    EXPECT_EQ(message.rfind("Cann't save file: ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("Cann't save file: ").size());
}

TEST(LanguageChoiceFile, FailedWriteKeepsThePreviousFile) {
    TempFolder folder;
    std::string message;
    ASSERT_TRUE(LanguageChoiceFile::Write(folder.File("lan.set"), 4, message));
    {
        // The new file cannot grow past 50 bytes: its write fails half way.
        FileSizeLimit limit(50);
        if (!limit.Active()) GTEST_SKIP() << "no file size limit can be set";
        EXPECT_FALSE(LanguageChoiceFile::Write(folder.File("lan.set"), 9, message));
    }
    EXPECT_EQ(message, "Cann't save file: File too large");
    // Still 4, not 9: a failed save must not touch the file that was there, nor leave a partial
    // one beside it.
    EXPECT_EQ(LanguageChoiceFile::Read(folder.File("lan.set")), 4);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"lan.set"});
}

TEST(LanguageChoiceFile, ReplacesNoFixedNameBesideIt) {
    // A file of the old fixed temporary name is someone else's: a save neither uses nor
    // truncates it.
    TempFolder folder;
    folder.Write("lan.set.tmp", {1, 2, 3});
    std::string message;
    ASSERT_TRUE(LanguageChoiceFile::Write(folder.File("lan.set"), 2, message)) << message;
    EXPECT_EQ(std::filesystem::file_size(folder.File("lan.set.tmp")), 3u);
    EXPECT_EQ(LanguageChoiceFile::Read(folder.File("lan.set")), 2);
}

}  // namespace
