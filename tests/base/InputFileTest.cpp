// SPDX-License-Identifier: GPL-3.0-or-later
// Files read at start-up or imported are opened without waiting: a FIFO with no writer, a
// device or a folder named where a file is expected is refused at once by every reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/InputFile.h"
#include "common/TempFolder.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/SigrokSession.h"
#include "document/VcdFile.h"
#include "language/LanguageFile.h"
#include "shell/CelIni.h"
#include "shell/LanguageChoiceFile.h"

namespace {

namespace fs = std::filesystem;

// The kinds of thing a name can stand for; each is made in `folder` under `name`.
enum class Kind { kFifo, kFolder, kLinkToFifo, kLinkLoop, kCharacterDevice };

// False when the system does not let this test make it (a device node needs privilege).
bool Make(const TempFolder& folder, const std::string& name, Kind kind) {
    const std::string path = folder.File(name);
    switch (kind) {
        case Kind::kFifo:
            return ::mkfifo(path.c_str(), 0600) == 0;
        case Kind::kFolder:
            return fs::create_directory(path);
        case Kind::kLinkToFifo:
            fs::create_symlink(name + ".fifo", path);
            return ::mkfifo((path + ".fifo").c_str(), 0600) == 0;
        case Kind::kLinkLoop:
            fs::create_symlink(name, path);
            return true;
        case Kind::kCharacterDevice:
            return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;  // as /dev/zero: never ends
    }
    return false;
}

struct KindCase {
    const char* name;
    Kind kind;
    const char* error;
};

const KindCase kKinds[] = {
    {"Fifo", Kind::kFifo, shell::kNotARegularFile},
    {"Folder", Kind::kFolder, nullptr},  // "Is a directory"
    {"LinkToFifo", Kind::kLinkToFifo, shell::kNotARegularFile},
    {"LinkLoop", Kind::kLinkLoop, nullptr},  // the system's ELOOP
    {"CharacterDevice", Kind::kCharacterDevice, shell::kNotARegularFile},
};

class InputFileKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(InputFileKinds, IsRefusedWithoutWaiting) {
    TempFolder folder;
    if (!Make(folder, "thing", GetParam().kind))
        GTEST_SKIP() << "cannot be made here: " << std::strerror(errno);
    std::string error;
    EXPECT_EQ(shell::OpenRegularFile(folder.File("thing"), error), -1);
    const std::string expected = GetParam().error                   ? GetParam().error
                                 : GetParam().kind == Kind::kFolder ? std::strerror(EISDIR)
                                                                    : std::strerror(ELOOP);
    EXPECT_EQ(error, expected);
    // What a library opening the name itself could wait on; a loop only fails.
    EXPECT_EQ(shell::NamesNonRegularFile(folder.File("thing")), GetParam().kind != Kind::kLinkLoop);
    std::string bytes = "kept?";
    EXPECT_FALSE(shell::ReadRegularFile(folder.File("thing"), 16, bytes, error));
    EXPECT_TRUE(bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, InputFileKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputFile, ARegularFileIsReadWholeOrOneBytePastTheLimit) {
    TempFolder folder;
    { std::ofstream(folder.File("f.txt")) << "0123456789"; }
    std::string bytes;
    std::string error;
    ASSERT_TRUE(shell::ReadRegularFile(folder.File("f.txt"), 64, bytes, error)) << error;
    EXPECT_EQ(bytes, "0123456789");
    ASSERT_TRUE(shell::ReadRegularFile(folder.File("f.txt"), 4, bytes, error)) << error;
    EXPECT_EQ(bytes, "01234");
    EXPECT_FALSE(shell::ReadRegularFile(folder.File("missing"), 4, bytes, error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    EXPECT_FALSE(shell::NamesNonRegularFile(folder.File("f.txt")));
    EXPECT_FALSE(shell::NamesNonRegularFile(folder.File("missing")));
}

// Each reader of a file named at start-up or chosen for import, given something that is no
// file: it answers at once (a blocking open would hang the test) and finds nothing there.
struct Reader {
    const char* name;
    const char* fileName;
    std::function<bool(const std::string& path)> readsNothing;
};

const Reader kReaders[] = {
    {"LanSet", "lan.set", [](const std::string& p) { return !shell::LanguageChoiceFile::Read(p); }},
    {"CelIni", "cel.ini", [](const std::string& p) { return shell::CelIni::ReadMenuSwitch(p) == 0; }},
    {"LanguageFile", "Deutsch.lug",
     [](const std::string& p) { return shell::LanguageFile::ReadFile(p).empty(); }},
    {"Project", "p.kvx",
     [](const std::string& p) {
         CLADoc doc;
         std::string message;
         return !ReadProject(doc, p, &message, nullptr) && message.find("Couldn't open file:") == 0;
     }},
    {"VcdImport", "dump.vcd",
     [](const std::string& p) {
         VcdFileInput in;
         std::string error;
         return !in.Open(p, error) && !error.empty();
     }},
    {"SigrokImport", "s.sr",
     [](const std::string& p) {
         SigrokSession session;
         std::string error;
         return !session.OpenFile(p, error) && !error.empty();
     }},
};

struct ReaderCase {
    Reader reader;
    KindCase kind;
};

class NoFileReaders : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(NoFileReaders, AnswerAtOnceAndReadNothing) {
    TempFolder folder;
    const Reader& r = GetParam().reader;
    if (!Make(folder, r.fileName, GetParam().kind.kind))
        GTEST_SKIP() << "cannot be made here: " << std::strerror(errno);
    EXPECT_TRUE(r.readsNothing(folder.File(r.fileName)));
}

std::vector<ReaderCase> ReaderCases() {
    std::vector<ReaderCase> cases;
    for (const Reader& r : kReaders)
        for (const KindCase& k : kKinds) cases.push_back({r, k});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Readers, NoFileReaders, ::testing::ValuesIn(ReaderCases()), [](const auto& info) {
    return std::string(info.param.reader.name) + info.param.kind.name;
});

}  // namespace
