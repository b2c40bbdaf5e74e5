// Tests of the save-through-a-temporary-file writer: what a save keeps and what a failed
// save leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/ExportFile.h"
#include "base/TempFileCleanup.h"
#include "common/FileSizeLimit.h"
#include "common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Saves real files into a temporary folder and reads back what is on disk, to pin down what a save
// keeps of an existing target and what remains after a failure. Most cases use the one-call save,
// while those that need an unfinished save go through Open, Write and Commit themselves. The
// temporary file sits in the target's folder while a save runs, so a listing of that folder shows
// whether it was left behind.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Save(const std::string& path, const std::string& bytes, std::string& error) {
    return ExportFile::WriteWhole(path, bytes.data(), bytes.size(), error);
}

TEST(ExportFile, ReplacedFileKeepsItsPermissionBits) {
    TempFolder folder;
    const std::string path = folder.File("secret.kvx");
    std::string error;
    // The file of one round is still there in the next, so the mode is set between the two saves
    // and only the second one is checked. A rename puts a new file in place, and the old bits
    // survive only if the writer carries them over.
    for (mode_t mode : {0600, 0640, 0755}) {
        ASSERT_TRUE(Save(path, "old", error)) << error;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(Save(path, "new", error)) << error;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // st_mode also holds the file type, which the mask removes.
        EXPECT_EQ(st.st_mode & 0777, mode);
        EXPECT_EQ(Contents(path), "new");
    }
}

TEST(ExportFile, SymlinkedTargetStaysALinkAndItsFileHoldsTheNewBytes) {
    struct Case {
        const char* linkText;  // what the link holds
        const char* named;     // the file it names, in the folder
    };
    // A relative link text counts from the folder of the link, not from the working directory. In
    // the last case link.csv names chain, which is itself a link to real.csv, so the writer has to
    // follow both.
    const Case cases[] = {{"real.csv", "real.csv"}, {"sub/real.csv", "sub/real.csv"}, {"chain", "real.csv"}};
    for (const Case& c : cases) {
        TempFolder folder;
        fs::create_directory(folder.File("sub"));
        std::string error;
        ASSERT_TRUE(Save(folder.File(c.named), "old", error));
        if (std::string(c.linkText) == "chain") {
            ASSERT_EQ(::symlink("real.csv", folder.File("chain").c_str()), 0);
        }
        ASSERT_EQ(::symlink(c.linkText, folder.File("link.csv").c_str()), 0);
        ASSERT_TRUE(Save(folder.File("link.csv"), "new", error)) << error;
        // A rename onto the link's own path would turn it into a regular file and leave the old
        // bytes in the file it names.
        EXPECT_TRUE(fs::is_symlink(folder.File("link.csv"))) << c.linkText;
        EXPECT_EQ(fs::read_symlink(folder.File("link.csv")).string(), c.linkText);
        EXPECT_EQ(Contents(folder.File(c.named)), "new") << c.linkText;
    }
}

TEST(ExportFile, LinkToAMissingFileCreatesThatFile) {
    TempFolder folder;
    // The link is made before its target exists, so finding the real path cannot depend on the
    // target being there.
    ASSERT_EQ(::symlink("made.csv", folder.File("link.csv").c_str()), 0);
    std::string error;
    ASSERT_TRUE(Save(folder.File("link.csv"), "bytes", error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder.File("link.csv")));
    EXPECT_EQ(Contents(folder.File("made.csv")), "bytes");
}

TEST(ExportFile, NameOfTheLongestLengthSaves) {
    TempFolder folder;
    // 255 bytes is the usual limit for a single file name on Linux, so the temporary name cannot
    // simply be the target's name with a suffix added.
    for (std::size_t length : {251u, 255u}) {
        std::string name(length - 4, 'n');
        name += ".kvx";
        std::string error;
        ASSERT_TRUE(Save(folder.File(name), "bytes", error)) << length << ": " << error;
        EXPECT_EQ(Contents(folder.File(name)), "bytes");
    }
    // Cut inside a character, the temporary name would not be valid UTF-8.
    std::string name;
    while (name.size() < 240) name += "\xC3\xA4";  // ä
    std::string error;
    // The name has 120 characters of two bytes each and four more bytes, 244 in all. A cut at an
    // odd offset within the first 240 would split a character.
    ASSERT_TRUE(Save(folder.File(name + ".csv"), "x", error)) << error;
}

TEST(ExportFile, FailedRenameLeavesTheOldEntryAndNoTemporaryFile) {
    TempFolder folder;
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(folder.File("out.csv"));
    // The stream is a temporary object, so the file is flushed and closed at the end of this
    // statement. Its content later shows that the folder was not emptied to make room.
    std::ofstream(folder.File("out.csv/inside")) << "kept";
    std::string error;
    EXPECT_FALSE(Save(folder.File("out.csv"), "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Contents(folder.File("out.csv/inside")), "kept");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"});
}

TEST(ExportFile, WriteFailingHalfWayLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.File("out.csv");
    std::string error;
    ASSERT_TRUE(Save(path, "old bytes", error));
    {
        // The limit and the writer both go out of scope with this block, so the checks after it
        // also cover the writer's own cleanup.
        FileSizeLimit limit(4096);
        if (!limit.Active()) GTEST_SKIP() << "no file size limit can be set";
        ExportFile file(path);
        ASSERT_TRUE(file.Open(error)) << error;
        // One block of 3000 bytes fits under 4096, two make 6000. The failure must therefore show
        // right after the second write, before Commit.
        const std::string block(3000, 'x');
        file.Write(block.data(), block.size());
        EXPECT_FALSE(file.Failed());
        file.Write(block.data(), block.size());  // passes the limit
        EXPECT_TRUE(file.Failed());
        EXPECT_FALSE(file.Commit(error));
    }
    // This is the C library's text for EFBIG, so the reason for the failed write has to be kept
    // until Commit reports it.
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Contents(path), "old bytes");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"});
}

TEST(ExportFile, SignalCleanupRemovesOnlyTheTemporaryFileOfASaveInProgress) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(Save(folder.File("done.csv"), "done", error));
    ExportFile file(folder.File("busy.csv"));
    // From here until a commit the temporary file is on disk and registered for cleanup. The
    // finished save of done.csv no longer is, which is why that file survives.
    ASSERT_TRUE(file.Open(error)) << error;
    file.Write("part", 4);
    EXPECT_EQ(folder.Names().size(), 2u);  // done.csv and the temporary file
    TempFileCleanup::RemoveArmed();        // what a SIGTERM handler does
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"done.csv"});
    EXPECT_EQ(Contents(folder.File("done.csv")), "done");
}

}  // namespace
