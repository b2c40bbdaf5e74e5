// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the save-through-a-temporary-file writer: what a save keeps and what a failed
// save leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/ExportFile.h"
#include "base/TempFileCleanup.h"
#include "common/FileSizeLimit.h"
#include "common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Saves files through a temporary file in the target's folder that replaces the target once it is
// complete, and checks both what lands there and what a failure leaves. Most tests call the
// one-step save and then read the bytes back with this helper; two drive Open, Write and Commit
// themselves to stop half way. A missing file reads as an empty string here. Folder listings are
// compared whole, so a forgotten temporary file shows up as an extra name.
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
    for (mode_t mode : {0600, 0640, 0755}) {
        ASSERT_TRUE(Save(path, "old", error)) << error;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        // The second save puts a new file in the old one's place, so the mode survives only if it
        // is carried over. The first save of a later turn already meets the mode set in the turn
        // before.
        ASSERT_TRUE(Save(path, "new", error)) << error;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        EXPECT_EQ(Contents(path), "new");
    }
}

TEST(ExportFile, SymlinkedTargetStaysALinkAndItsFileHoldsTheNewBytes) {
    struct Case {
        const char* linkText;  // what the link holds
        const char* named;     // the file it names, in the folder
    };
    // The third case takes two hops, link.csv to chain to real.csv; following just the first link
    // would replace chain with a file.
    const Case cases[] = {{"real.csv", "real.csv"}, {"sub/real.csv", "sub/real.csv"}, {"chain", "real.csv"}};
    for (const Case& c : cases) {
        TempFolder folder;
        fs::create_directory(folder.File("sub"));
        std::string error;
        ASSERT_TRUE(Save(folder.File(c.named), "old", error));
        if (std::string(c.linkText) == "chain") {
            ASSERT_EQ(::symlink("real.csv", folder.File("chain").c_str()), 0);
        }
        // The link text is relative and is resolved from the folder of the link, not from the
        // working directory.
        ASSERT_EQ(::symlink(c.linkText, folder.File("link.csv").c_str()), 0);
        ASSERT_TRUE(Save(folder.File("link.csv"), "new", error)) << error;
        EXPECT_TRUE(fs::is_symlink(folder.File("link.csv"))) << c.linkText;
        EXPECT_EQ(fs::read_symlink(folder.File("link.csv")).string(), c.linkText);
        EXPECT_EQ(Contents(folder.File(c.named)), "new") << c.linkText;
    }
}

TEST(ExportFile, LinkToAMissingFileCreatesThatFile) {
    TempFolder folder;
    // The link dangles at this point; the save must create made.csv and not put a file where the
    // link is.
    ASSERT_EQ(::symlink("made.csv", folder.File("link.csv").c_str()), 0);
    std::string error;
    ASSERT_TRUE(Save(folder.File("link.csv"), "bytes", error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder.File("link.csv")));
    EXPECT_EQ(Contents(folder.File("made.csv")), "bytes");
}

TEST(ExportFile, NameOfTheLongestLengthSaves) {
    TempFolder folder;
    // 255 bytes is the longest file name on common Linux file systems, so a temporary name made by
    // adding to the full name would not fit. At 251 a short suffix would already reach the limit.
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
    // 120 two-byte characters and the extension make 244 bytes, long enough for the temporary name
    // to need shortening. Some file systems refuse names that are not valid UTF-8.
    ASSERT_TRUE(Save(folder.File(name + ".csv"), "x", error)) << error;
}

TEST(ExportFile, FailedRenameLeavesTheOldEntryAndNoTemporaryFile) {
    TempFolder folder;
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(folder.File("out.csv"));
    // Gives the folder content, so the test also notices if it were emptied or replaced.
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
        FileSizeLimit limit(4096);
        // The limit must really be in force, otherwise the second block would be written and the
        // test would fail for the wrong reason.
        if (!limit.Active()) GTEST_SKIP() << "no file size limit can be set";
        ExportFile file(path);
        ASSERT_TRUE(file.Open(error)) << error;
        // One block of 3000 bytes fits under 4096, two make 6000 and do not.
        const std::string block(3000, 'x');
        file.Write(block.data(), block.size());
        EXPECT_FALSE(file.Failed());
        file.Write(block.data(), block.size());  // passes the limit
        // The failure is known straight after the write and is kept until Commit, which then
        // refuses to replace the target.
        EXPECT_TRUE(file.Failed());
        EXPECT_FALSE(file.Commit(error));
    }
    // Checked after the block has ended: the writer is gone, with its temporary file, and the size
    // limit is lifted.
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Contents(path), "old bytes");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.csv"});
}

TEST(ExportFile, SignalCleanupRemovesOnlyTheTemporaryFileOfASaveInProgress) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(Save(folder.File("done.csv"), "done", error));
    ExportFile file(folder.File("busy.csv"));
    ASSERT_TRUE(file.Open(error)) << error;
    file.Write("part", 4);
    // Opening already creates the temporary file beside the target, while busy.csv itself does not
    // exist yet.
    EXPECT_EQ(folder.Names().size(), 2u);  // done.csv and the temporary file
    TempFileCleanup::RemoveArmed();        // what a SIGTERM handler does
    // The finished save is no longer registered for cleanup, so its file stays although the writer
    // of busy.csv is still open.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"done.csv"});
    EXPECT_EQ(Contents(folder.File("done.csv")), "done");
}

// What stands at the target is not a file: nothing is written, the message names it, and
// no temporary file stays.
TEST(ExportFile, ASaveOntoAFifoIsRefusedNamingIt) {
    TempFolder folder;
    const std::string fifo = folder.File("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    // Opening a FIFO for writing waits for a reader, so a save that tried it could hang here
    // instead of failing.
    EXPECT_FALSE(Save(fifo, "bytes", error));
    EXPECT_EQ(error, fifo + " is not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe.csv"});
}

TEST(ExportFile, ASaveOntoAFolderOrThroughALinkToAFifoIsRefused) {
    TempFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("pipe", folder.File("link.csv"));
    fs::create_directory(folder.File("dir.kvx"));
    std::string error;
    EXPECT_FALSE(Save(folder.File("link.csv"), "bytes", error));
    // Through a link the message gives the path asked for and, in brackets, what it leads to;
    // without a link the path stands alone.
    EXPECT_EQ(error, folder.File("link.csv") + " (" + fifo + ") is not a regular file");
    EXPECT_FALSE(Save(folder.File("dir.kvx"), "bytes", error));
    EXPECT_EQ(error, folder.File("dir.kvx") + " is not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder.File("dir.kvx")));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir.kvx", "link.csv", "pipe"}));
}

// As root, a save onto a device node would replace it (/dev/null) with a file.
TEST(ExportFile, ASaveOntoACharacterDeviceIsRefused) {
    TempFolder folder;
    const std::string node = folder.File("node.kvx");
    // Device 1, 3 is the null device on Linux. Making a node needs a privilege ordinary users
    // lack, hence the skip.
    if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here (mknod: " << std::strerror(errno) << ")";
    std::string error;
    EXPECT_FALSE(Save(node, "bytes", error));
    EXPECT_EQ(error, node + " is not a regular file");
    EXPECT_TRUE(fs::is_character_file(node));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"node.kvx"});
}

TEST(ExportFile, ASymbolicLinkLoopIsRefusedNamingIt) {
    TempFolder folder;
    // Two shapes of loop: a and b point at each other, and self points at itself.
    fs::create_symlink("b.csv", folder.File("a.csv"));
    fs::create_symlink("a.csv", folder.File("b.csv"));
    fs::create_symlink("self.csv", folder.File("self.csv"));
    for (const char* name : {"a.csv", "self.csv"}) {
        std::string error;
        EXPECT_FALSE(Save(folder.File(name), "bytes", error)) << name;
        // The name in the message is the one passed to the save, not the link where following gave
        // up.
        EXPECT_EQ(error, folder.File(name) + ": " + std::strerror(ELOOP));
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.csv", "b.csv", "self.csv"}));
    EXPECT_TRUE(fs::is_symlink(folder.File("a.csv")));
}

struct ReserveCase {
    bool superuser;
    bool sysResource;
    // File system options, one to a line; an empty text means none are known.
    const char* options;
    bool usable;
};

// The blocks kept back count only for a user they are kept for.
TEST(ExportFile, TheReserveCountsOnlyWhereItAppliesToTheUser) {
    // A reserved user or group other than 0 rules out plain root. CAP_SYS_RESOURCE overrides that,
    // and resv_strict overrides the capability in turn. The last two rows show that the value must
    // match whole, 01 not being 0, and that a final line needs no line end.
    const ReserveCase cases[] = {
        {false, false, "rw\nresuid=0\n", false},  // an ordinary user: never
        {false, true, "rw\n", false},
        {true, false, "", false},                      // no ext4 options known: f_bavail
        {true, false, "rw\nerrors=continue\n", true},  // root's reserve by default
        {true, false, "rw\nresuid=0\nresgid=0\n", true},
        {true, false, "rw\nresuid=65534\nresgid=65534\n", false},  // kept for another user
        {true, true, "rw\nresuid=65534\nresgid=65534\n", true},    // CAP_SYS_RESOURCE may fill it
        {true, true, "rw\nresv_strict\nresuid=65534\n", false},    // ... unless kept strictly
        {true, false, "rw\nresgid=100\n", false},
        {true, false, "resuid=01", false},
        {true, false, "resuid=0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReserveUsable(c.superuser, c.sysResource, c.options), c.usable)
            << c.superuser << c.sysResource << " " << c.options;
}

// A disk that fills after the check says how far the save got; the old file stays. Run in a
// child with a mount namespace of its own and a small tmpfs, where the system allows it.
TEST(ExportFile, ADiskThatFillsWhileWritingSaysHowFarItGot) {
    TempFolder folder;
    // Assertions made in the child would not reach the parent's test result, so the child sends
    // its finding as text through this pipe and its verdict as exit code.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Ends the child at once: 0 passed, 77 cannot run here, 1 failed, 3 the pipe broke. _exit
        // runs no destructors, so the child does not delete the folder the parent still owns.
        const auto report = [&](const std::string& text, int code) {
            if (::write(pipeFds[1], text.data(), text.size()) < 0) ::_exit(3);
            ::_exit(code);
        };
        // The order matters: first a mount namespace of its own, then all mounts made private, and
        // only then the tmpfs, so that the small disk never appears outside the child.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.path.c_str(), "tmpfs", 0, "size=64k") != 0)
            report(std::string("no private tmpfs can be mounted here: ") + std::strerror(errno), 77);
        const std::string path = folder.File("out.csv");
        std::string error;
        if (!Save(path, "old bytes", error)) report("the old file: " + error, 1);
        // 262144 bytes cannot fit on a disk of 64 KiB, so writing has to stop part of the way.
        const std::string big(256 * 1024, 'x');
        const bool saved = Save(path, big, error);
        const std::string expected = std::string(std::strerror(ENOSPC)) + ": the disk filled while writing ";
        // Checks the start and the end of the message but not the byte count between them, which
        // depends on how much the disk took.
        if (saved || error.rfind(expected, 0) != 0 || error.find(" of 262144 bytes") == std::string::npos)
            report("saved " + std::to_string(saved) + ": " + error, 1);
        if (Contents(path) != "old bytes") report("the old file changed", 1);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path)) ++files;
        // One entry is right: out.csv with its old bytes.
        if (files != 1) report("a temporary file stayed", 1);
        report(error, 0);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buffer[512];
    // Reads until the child's end closes, which works because the parent has closed its own
    // writing end. Reading before waitpid keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Tells a crash of the child from a reported failure, as the exit code means something only
    // after a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
}

}  // namespace
