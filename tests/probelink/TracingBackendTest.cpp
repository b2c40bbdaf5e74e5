// SPDX-License-Identifier: GPL-3.0-or-later
// The PROBELINK_TRACE log: one line per USB operation in the documented format.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TracingBackend.h"
#include "probelink/ProbeLinkFixture.h"

namespace probelink::testing {
namespace {

// Points PROBELINK_TRACE at a temporary file, drives the library's exports over a scripted backend
// and compares the lines that reach the file. The variable is read when a backend is installed, so
// it has to be set before InstallBackend; tests that change the file or the variable install a
// backend again. Lines() reads the file while that backend is still in place, so a line must be on
// disk once its operation has returned.
class TraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run in parallel out of each other's file.
        path = (std::filesystem::temp_directory_path() /
                ("probelink-trace-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                   .string();
        // The trace appends, so a leftover file would add its old lines to the comparison.
        std::filesystem::remove(path);
        ::setenv("PROBELINK_TRACE", path.c_str(), 1);
        // The second location has a different digit pair in each byte, which shows both number
        // format and byte order: a listing prints it in decimal as 168496141, an open as 0a0b0c0d.
        script = InstallScriptedBackend({0x00000001, 0x0A0B0C0D});
        InstallSleep([](std::uint32_t) {});
    }
    void TearDown() override {
        InstallBackend(nullptr);
        InstallSleep(nullptr);
        ::unsetenv("PROBELINK_TRACE");
        std::filesystem::remove(path);
    }
    std::vector<std::string> Lines() {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::string path;
    std::shared_ptr<Script> script;
};

// Walks through success and failure of each kind of operation. The exports open and close the
// instrument themselves, so each group of lines starts with an open, and a failed open has no
// close after it.
TEST_F(TraceTest, EveryOperationAppendsOneLine) {
    std::int32_t count = 0;
    std::uint32_t locations[16];
    ASSERT_EQ(SearchLA(&count, locations), 1);
    script->QueueReply({0xBB, 0x01, 0x00, 0x00, 0x00, 0x02});  // one byte short
    std::uint64_t value = 0;
    std::int32_t done = 0;
    // The read asks for 7 bytes and gets 6. The result is 2 rather than 0 or 1, and the trace line
    // keeps the requested count next to the bytes that did arrive.
    EXPECT_EQ(LAReadLogic(1, &value, &done), 2);
    // Location 1 is index 0 of the search, so LACheck(0) fails while index 1 stays usable.
    script->unopenable.insert(1);
    EXPECT_EQ(LACheck(0), 0);
    EXPECT_EQ(LAWriteEE(1, 3, 1700), 1);
    std::uint16_t word = 0;
    // The script stores the written word, so 1700 comes back here and shows up in the ee-read
    // line.
    EXPECT_EQ(LAReadEE(1, 3, &word), 1);
    // From here on the open still succeeds and only the EEPROM operation fails, so the close must
    // still follow.
    script->eepromFails = true;
    EXPECT_EQ(LAReadEE(1, 4, &word), 0);
    EXPECT_EQ(LAEraseEE(1), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "list 2 1 168496141",
                           "open 0a0b0c0d ok",
                           "write bb 00 00 00 00 00 00 00 00 00",
                           "read 7 bb 01 00 00 00 02",
                           "close",
                           "open 00000001 fail",
                           "open 0a0b0c0d ok",
                           "ee-write 3 1700 ok",
                           "close",
                           "open 0a0b0c0d ok",
                           "ee-read 3 1700",
                           "close",
                           "open 0a0b0c0d ok",
                           "ee-read 4 fail",
                           "close",
                           "open 0a0b0c0d ok",
                           "ee-erase fail",
                           "close",
                       }));
}

// Two failed listings and the successful third each get a line. With no reply queued, the read
// line ends after the requested count.
TEST_F(TraceTest, EmptyReadAndFailedListing) {
    script->listFailures = 2;
    std::int32_t count = 0;
    std::uint32_t locations[16];
    ASSERT_EQ(SearchLA(&count, locations), 1);
    std::uint64_t value = 0;
    std::int32_t done = 0;
    EXPECT_EQ(LAReadLogic(0, &value, &done), 2);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"list fail", "list fail", "list 2 1 168496141", "open 00000001 ok",
                                        "write bb 00 00 00 00 00 00 00 00 00", "read 7", "close"}));
}

// The stream replaces the file's content with one line, so exactly two lines are expected once the
// search has added its own.
TEST_F(TraceTest, AppendsToAnExistingFile) {
    { std::ofstream(path) << "earlier\n"; }
    InstallBackend(std::make_unique<ScriptedBackend>(script));  // reopens the trace
    std::int32_t count = 0;
    std::uint32_t locations[16];
    ASSERT_EQ(SearchLA(&count, locations), 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_EQ(lines[1], "list 2 1 168496141");
}

// A trace named where no regular file is (a FIFO with or without a reader, a device, a
// folder) is never waited on nor written: reported, and the operations pass untraced.
TEST_F(TraceTest, NoRegularFileIsReportedAndLeftAlone) {
    // TearDown removes only the path itself, so the FIFO and the folder made here are removed at
    // the end of the test.
    const std::string fifo = path + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = path + ".d";
    std::filesystem::create_directory(folder);
    // The message depends on how far the open gets. A non-blocking open for writing fails on a
    // FIFO without a reader, and a folder can't be opened for writing at all. A FIFO with a reader
    // and /dev/null do open, and are then turned down for their file type.
    struct Case {
        std::string trace;
        bool reader;
        const char* said;
    } cases[] = {
        {fifo, false, "cannot open the trace file"},
        {fifo, true, "is not a regular file"},
        {"/dev/null", false, "is not a regular file"},
        {folder, false, "cannot open the trace file"},
    };
    for (const Case& c : cases) {
        // O_NONBLOCK lets the reading end open at once, though nobody is writing yet.
        const int reader = c.reader ? ::open(c.trace.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        ::setenv("PROBELINK_TRACE", c.trace.c_str(), 1);
        ::testing::internal::CaptureStderr();
        InstallBackend(std::make_unique<ScriptedBackend>(script));  // opens the trace
        std::int32_t count = 0;
        std::uint32_t locations[16];
        // The search must still find both instruments with tracing off.
        EXPECT_EQ(SearchLA(&count, locations), 1) << c.trace;
        EXPECT_EQ(count, 2) << c.trace;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << c.trace << ": " << said;
        EXPECT_NE(said.find("tracing is off"), std::string::npos) << c.trace << ": " << said;
        if (reader >= 0) {
            char byte = 0;
            // Read gives 0 when no writer is left and -1 when a writer is there but has sent
            // nothing; a positive result would be trace text.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO received the trace";
            ::close(reader);
        }
    }
    // The FIFO was not replaced by a regular file, and nothing was created inside the folder.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove(fifo);
    std::filesystem::remove(folder);
}

// 0x0F keeps its leading zero, there is no space at the end, and a length of 0 gives an empty
// string.
TEST(HexBytesTest, LowerCaseSingleSpaced) {
    const std::uint8_t bytes[] = {0x00, 0xAB, 0x0F, 0xF0};
    EXPECT_EQ(HexBytes(bytes, 4), "00 ab 0f f0");
    EXPECT_EQ(HexBytes(bytes, 0), "");
}

}  // namespace
}  // namespace probelink::testing
