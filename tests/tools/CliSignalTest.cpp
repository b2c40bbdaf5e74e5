// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli export ended by a signal half way: the temporary file goes with it and the
// old file stays. A table to a full standard output ends at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "common/TempFolder.h"
#include "document/CLADoc.h"
#include "document/ExportSamples.h"
#include "document/ProjectFile.h"

extern char** environ;

namespace {

constexpr uint64_t kFirstRun = 20'000'000;  // some 1.8 GB of table, of which little is written
constexpr rlim_t kChildCpuSeconds = 60;

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliSignal : public ::testing::TestWithParam<int> {};

TEST_P(CliSignal, InterruptedExportLeavesNoTemporaryFile) {
    TempFolder folder;
    CLADoc doc;
    doc.NewDocumentDefaults();
    doc.Capture().Edit([](CaptureBuffer& c) { c.words[1] = kFirstRun; });
    doc.SetCompressed(1);
    ASSERT_TRUE(WriteProject(doc, folder.File("big.kvx")));
    struct statvfs fs {};
    ASSERT_EQ(statvfs(folder.path.c_str(), &fs), 0);
    if (SampleTableSize(doc.ExportSource()) > fs.f_bavail * fs.f_frsize / 2)
        GTEST_SKIP() << "too little free space for the export to start";
    { std::ofstream(folder.File("out.csv")) << "old"; }

    const std::string project = folder.File("big.kvx");
    const std::string out = folder.File("out.csv");
    char* argv[] = {const_cast<char*>(KORVIX_CLI), const_cast<char*>("export"),
                    const_cast<char*>(project.c_str()), const_cast<char*>(out.c_str()), nullptr};
    // SIGQUIT would leave a core dump of the child: none is written.
    rlimit savedCore{};
    getrlimit(RLIMIT_CORE, &savedCore);
    rlimit noCore = savedCore;
    noCore.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &noCore);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KORVIX_CLI, nullptr, nullptr, argv, environ);
    setrlimit(RLIMIT_CORE, &savedCore);
    ASSERT_EQ(spawned, 0);
    // Waits for the temporary file to appear and grow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool writing = false;
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        for (const auto& e : std::filesystem::directory_iterator(folder.path))
            if (e.path().extension() == ".tmp" && e.file_size() > 0) writing = true;
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, GetParam());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(writing) << "the export never started writing";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "status " << status;
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"big.kvx", "out.csv"}));
    EXPECT_EQ(Contents(out), "old");
}

// A table to a full standard output ends at the first block that cannot be written, with the
// program's message, also when the capture stands for more samples than any disk holds.
TEST(CliExport, FullStandardOutputEndsTheTable) {
    TempFolder folder;
    CLADoc doc;
    doc.NewDocumentDefaults();
    doc.Capture().Edit([](CaptureBuffer& c) {
        for (int p = 0; p < kCapturePairs; ++p) c.words[2 * p + 1] = 0xFFFFFFFFu;
    });
    doc.SetCompressed(1);
    ASSERT_EQ(doc.Capture().SampleCount(), int64_t{kCapturePairs} << 32);
    const std::string project = folder.File("huge.kvx");
    ASSERT_TRUE(WriteProject(doc, project));

    const std::string errors = folder.File("err.txt");
    // Fork and exec: the child gets a processor-time limit, so a table that went on writing
    // into the full output would end by the limit's signal instead of running on.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit cpu{kChildCpuSeconds, kChildCpuSeconds};
        const int out = open("/dev/full", O_WRONLY);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (setrlimit(RLIMIT_CPU, &cpu) != 0 || out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 ||
            dup2(err, STDERR_FILENO) < 0)
            _exit(127);
        execl(KORVIX_CLI, KORVIX_CLI, "export", project.c_str(), "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_NE(Contents(errors).find("Couldn't save file: standard output"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT));

// Under a file size limit a save is not killed by SIGXFSZ: the write fails with the limit's
// message, exit status 1, the old file stays and no temporary file is left.
TEST(CliFileSizeLimit, ASaveOverTheLimitFailsWithItsMessage) {
    TempFolder folder;
    CLADoc doc;
    doc.NewDocumentDefaults();
    const std::string project = folder.File("in.kvx");
    ASSERT_TRUE(WriteProject(doc, project));
    const std::string out = folder.File("out.kvx");
    const std::string errors = folder.File("err.txt");
    { std::ofstream(out) << "old"; }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child's own signal state, as a shell started from a terminal gives it.
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, RLIM_INFINITY};
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || dup2(err, STDERR_FILENO) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        execl(KORVIX_CLI, KORVIX_CLI, "convert", project.c_str(), out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_NE(status, 127 << 8) << "the child could not set the limit";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_NE(Contents(errors).find("Couldn't save file: File too large"), std::string::npos)
        << Contents(errors);
    EXPECT_EQ(Contents(out), "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"err.txt", "in.kvx", "out.kvx"}));
}

}  // namespace
