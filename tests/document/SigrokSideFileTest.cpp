// SPDX-License-Identifier: GPL-3.0-or-later
// The sigrok decoders of a project, kept beside it: saved, reopened, removed when none are on,
// and never a byte of the project file itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/TempFolder.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/SigrokSideFile.h"

namespace {

std::string ReadText(const std::string& path) {
    // Binary mode keeps line ends as they are on disk. A file that can't be opened reads as empty
    // text, so the callers first assert that the save succeeded.
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The first stack is one decoder with two settings and an entry of the third list, which is saved
// with a dash in front. The second is a chain of two decoders, saved on one line with a space
// between them.
const std::vector<SigrokStack> kStacks = {
    {{{"uart", {{"rx", "B0"}, {"baudrate", "9600"}}, {"rx-warnings"}}}},
    {{{"i2c", {{"scl", "A0"}, {"sda", "A1"}}}, {"eeprom24xx", {}}}},
};

TEST(SigrokSideFile, StacksSurviveASaveAndReopenBesideAnUnchangedProject) {
    TempFolder dir;
    CLADoc plain;
    plain.NewDocumentDefaults();
    ASSERT_TRUE(WriteProject(plain, dir.File("plain.kvx")));

    CLADoc doc;
    // Both documents start from the same defaults and differ only in their decoders, so equal
    // project files prove that no decoder data got in.
    doc.NewDocumentDefaults();
    doc.decoders.sigrok = kStacks;
    ASSERT_TRUE(WriteProject(doc, dir.File("bus.kvx")));
    EXPECT_EQ(ReadText(dir.File("bus.kvx")), ReadText(dir.File("plain.kvx")));
    EXPECT_EQ(ReadText(dir.File("bus.kvx.decoders")),
              "# Korvix: the sigrok decoders of this project, one stack per line\n"
              "uart:rx=B0:baudrate=9600:-rx-warnings\n"
              "i2c:scl=A0:sda=A1 eeprom24xx\n");

    CLADoc reopened;
    ASSERT_TRUE(ReadProject(reopened, dir.File("bus.kvx")));
    EXPECT_EQ(reopened.decoders.sigrok, kStacks);
    CLADoc other;
    ASSERT_TRUE(ReadProject(other, dir.File("plain.kvx")));
    EXPECT_TRUE(other.decoders.sigrok.empty());
}

TEST(SigrokSideFile, SavingWithoutSigrokDecodersRemovesTheSideFile) {
    TempFolder dir;
    CLADoc doc;
    doc.NewDocumentDefaults();
    doc.decoders.sigrok = kStacks;
    ASSERT_TRUE(WriteProject(doc, dir.File("bus.kvx")));
    doc.decoders.sigrok.clear();
    // Saving over the same name matters here: a side file left from the first save would bring the
    // old stacks back on the next open.
    ASSERT_TRUE(WriteProject(doc, dir.File("bus.kvx")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("bus.kvx.decoders")));
    ASSERT_TRUE(ReadProject(doc, dir.File("bus.kvx")));
    EXPECT_TRUE(doc.decoders.sigrok.empty());
}

TEST(SigrokSideFile, LinesThatAreNoStackAreSkipped) {
    TempFolder dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read. The carriage return after B0 must not become part of the value, and the line without a
    // decoder name is dropped without losing the spi line after it.
    std::ofstream(dir.File("p.kvx.decoders"), std::ios::binary)
        << "# comment\r\n\r\nuart:rx=B0\r\n:broken\nspi:clk=A2 spiflash\n";
    EXPECT_EQ(ReadSigrokSideFile(dir.File("p.kvx")),
              (std::vector<SigrokStack>{{{{"uart", {{"rx", "B0"}}}}},
                                        {{{"spi", {{"clk", "A2"}}}, {"spiflash", {}}}}}));
    // A project without a side file simply has no stacks.
    EXPECT_TRUE(ReadSigrokSideFile(dir.File("missing.kvx")).empty());
}

}  // namespace
