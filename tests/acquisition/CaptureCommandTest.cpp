// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli capture end to end against the emulator: the sample table's trigger sample
// and sample columns agree with the scenario, numbered files, the exit statuses, captures
// written as they arrive.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// One exported file, with its cells kept as text; each test converts the ones it needs.
struct Table {
    std::string settings;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// Drops a carriage return first, so the last cell compares equal to plain text. An empty cell in
// the middle is kept, but one after a final comma is not: "a,,b" gives three cells, "a,b," two.
std::vector<std::string> Split(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) out.push_back(cell);
    return out;
}

// Skips the first line, then takes the settings, the column names and the samples in that order. A
// file that can't be opened gives an empty table and no failure here, so callers have to check the
// rows.
Table ReadTable(const fs::path& path) {
    Table t;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::getline(in, t.settings);
    if (!t.settings.empty() && t.settings.back() == '\r') t.settings.pop_back();
    std::getline(in, line);
    t.columns = Split(line);
    while (std::getline(in, line)) t.rows.push_back(Split(line));
    return t;
}

struct CaptureCommand : ::testing::Test {
    // Runs "korvix-cli capture ARGS" after `prefix` (environment settings or a wrapper).
    int Run(const std::string& args, const std::string& prefix = "") {
        // The prefix is joined directly to the program path, so it must end in a space. Each run
        // overwrites "out" and "err", so Read sees only the latest one.
        const std::string command = prefix + std::string(KORVIX_CLI) + " capture " + args + " >" +
                                    (folder / "out").string() + " 2>" + (folder / "err").string();
        const int status = std::system(command.c_str());
        // system returns a wait status, not the exit code. The -1 for a shell that did not exit
        // normally matches no real exit status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A missing name fails the test but still returns a valid index, so the caller can go on.
    int Column(const Table& t, const std::string& name) {
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i] == name) return static_cast<int>(i);
        ADD_FAILURE() << "no column " << name;
        return 0;
    }

    std::string Read(const char* name) {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Must stay above folder, which is initialized from it.
    TempFolder temp;
    const fs::path folder = temp.path;
};

TEST_F(CaptureCommand, ForcedCaptureOfTheCounterCountsFromThePresetTrigger) {
    ASSERT_EQ(Run("--emulate=counter,instant --mode force --pretrigger 50 --count 2 --output " +
                  (folder / "c.csv").string()),
              0);
    // With a count of 2 the number goes before the extension; the single captures below keep the
    // path exactly as given.
    for (const char* name : {"c-1.csv", "c-2.csv"}) {
        const Table t = ReadTable(folder / name);
        EXPECT_EQ(t.settings, "800 KS/s,1024,False");
        ASSERT_EQ(t.rows.size(), 2048u);
        // The bus of all 34 signals counts up by one per sample.
        const int bus = 1;
        // The mask makes the count wrap at 34 bits, so 3FFFFFFFF is followed by 0. The 1 has to be
        // 64 bits wide for that shift.
        for (size_t i = 1; i < t.rows.size(); ++i) {
            const auto a = std::stoull(t.rows[i - 1][bus], nullptr, 16);
            const auto b = std::stoull(t.rows[i][bus], nullptr, 16);
            ASSERT_EQ(b, (a + 1) & ((1ull << 34) - 1)) << i;
        }
    }
}

TEST_F(CaptureCommand, NormalCaptureTriggersAtTheChosenEdge) {
    struct Case {
        const char* trigger;
        const char* column;
        int before, at;
    } cases[] = {{"rising:ACLK", "ACLK", 0, 1}, {"falling:BCLK", "BCLK", 1, 0}, {"rising:18", "A8", 0, 1}};
    // The last case names its signal by number: 18 is the column A8.
    for (const auto& c : cases) {
        const fs::path out = folder / "n.csv";
        ASSERT_EQ(Run(std::string("--emulate=bench,instant --mode normal --rate 9 --trigger ") + c.trigger +
                      " --output " + out.string()),
                  0)
            << c.trigger;
        const Table t = ReadTable(out);
        // Takes the number after the first comma, where stoi stops at the next one: "800
        // KS/s,1024,False" gives 1024. The lower bound of 1 keeps the row before the trigger
        // valid; the trigger row is the first one after the edge.
        const int trigger = std::stoi(t.settings.substr(t.settings.find(',') + 1));
        ASSERT_GE(trigger, 1);
        ASSERT_LT(trigger, 2048);
        const int col = Column(t, c.column);
        EXPECT_EQ(std::stoi(t.rows[trigger - 1][col]), c.before) << c.trigger;
        EXPECT_EQ(std::stoi(t.rows[trigger][col]), c.at) << c.trigger;
    }
}

TEST_F(CaptureCommand, AutoSetChoosesARateWithTenToFiftyTransitions) {
    const fs::path out = folder / "a.csv";
    ASSERT_EQ(Run("--emulate=bench,instant --autoset --mode single --output " + out.string()), 0);
    const Table t = ReadTable(out);
    int most = 0;
    // Starts at 2 to leave out the bus in column 1 and the column before it. Each change between
    // neighbouring rows adds one, so 0,1,1,0 counts two. Only the busiest signal has to be in
    // range; idle ones don't matter.
    for (size_t col = 2; col < t.columns.size(); ++col) {
        int n = 0;
        for (size_t i = 1; i < t.rows.size(); ++i) n += t.rows[i][col] != t.rows[i - 1][col];
        most = std::max(most, n);
    }
    EXPECT_GE(most, 10);
    EXPECT_LE(most, 50);
}

// A trigger that doesn't come in time and a bad argument share status 2. "nan" has its own cases
// because number parsers accept it and ordering comparisons with it are false, so a plain range
// check can let it through.
TEST_F(CaptureCommand, TimeoutAndWrongArgumentsExitWithStatusTwo) {
    EXPECT_EQ(Run("--emulate=counter,instant --mode normal --trigger rising:B15 --timeout 0.3"), 2);
    EXPECT_EQ(Run("--mode sideways"), 2);
    EXPECT_EQ(Run("--output capture.bmp"), 2);
    EXPECT_EQ(Run("--emulate=counter,instant --mode force --level-a nan"), 2);
    EXPECT_EQ(Run("--emulate=counter,instant --mode force --timeout nan"), 2);
}

// --timeout holds under the emulator's real clock whatever the instrument does: a reply
// that never comes (the read would wait 10 s) and a trigger that never comes both end the
// run within the timeout and a second, each with its own status.
TEST_F(CaptureCommand, TimeoutIsKeptWithARealClock) {
    struct Case {
        const char* args;
        int status;
        const char* said;
    } cases[] = {
        {"--emulate=counter,dropack=2 --mode force --timeout 1", 3, "stopped answering"},
        {"--emulate=counter --mode normal --trigger rising:B15 --timeout 1", 2, "timed out"},
    };
    for (const Case& c : cases) {
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(Run(c.args), c.status) << c.args;
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2)) << c.args;
        EXPECT_NE(Read("err").find(c.said), std::string::npos) << c.args << ": " << Read("err");
    }
}

// A status reply cut short while Single waits for a trigger that never comes is no cue to
// read the memory: nothing is written, and the run times out.
TEST_F(CaptureCommand, AShortStatusDuringTheTriggerWaitWritesNothing) {
    const fs::path out = folder / "y.csv";
    EXPECT_EQ(Run("--emulate=counter,instant,cutstatus=8 --trigger rising:B15 --mode single --timeout 0.5 "
                  "--output " +
                  out.string()),
              2);
    EXPECT_FALSE(fs::exists(out));
}

// The exit status says what happened; each failure also says it in words.
TEST_F(CaptureCommand, ExitStatusSaysWhatHappened) {
    // Status 3 covers an instrument that refuses a setting or is lost, 4 one that is not found.
    // With the demo option the same missing hardware ends in 0.
    struct Case {
        const char* prefix;
        const char* args;
        int status;
        const char* said;  // on standard error ("" for nothing in particular)
        const char* printed;
    } cases[] = {
        {"", "--emulate=counter,instant --mode force", 0, "", "capture 1: trigger sample 512"},
        // The first register write is not acknowledged: the configuration is refused.
        {"", "--emulate=counter,instant,dropack=2 --mode force --count 2", 3, "Set Sample Rate Error!", ""},
        {"", "--emulate=counter,instant,dropack=2 --mode normal --trigger rising:ACLK", 3,
         "refused a setting", ""},
        // Pulled out during the captures and never back.
        {"", "--emulate=counter,instant,unplug=160 --mode auto --count 100 --timeout 3", 3,
         "instrument was lost", ""},
        {"PROBELINK_BACKEND=none ", "--mode force", 4, "Can't find hardware!", ""},
        {"PROBELINK_BACKEND=none ", "--mode force --demo --count 2", 0, "", "capture 2: trigger sample"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args, c.prefix), c.status) << c.args;
        // An empty expected text is found at position 0, so it passes whatever was written.
        EXPECT_NE(Read("err").find(c.said), std::string::npos) << c.args << ": " << Read("err");
        EXPECT_NE(Read("out").find(c.printed), std::string::npos) << c.args << ": " << Read("out");
    }
}

// A capture file that cannot be written is a file not written (1), never a refused setting,
// and only the files written are counted; the run ends at the first one.
TEST_F(CaptureCommand, UnwritableOutputIsAFileNotWritten) {
    for (const char* name : {"c.csv", "c.kvx"}) {
        const std::string out = (folder / "missing" / name).string();
        EXPECT_EQ(Run("--emulate=counter,instant --mode force --count 2 --output " + out), 1) << name;
        const std::string err = Read("err");
        EXPECT_NE(err.find("Couldn't save file:"), std::string::npos) << err;
        EXPECT_NE(err.find("0 of 2 captures written"), std::string::npos) << err;
        EXPECT_EQ(err.find("refused"), std::string::npos) << err;
    }
}

// Every capture is in its file as soon as it has arrived: a run killed half way has left
// the ones it made.
TEST_F(CaptureCommand, WritesEachCaptureAsItArrives) {
    // The exit status is ignored because the run is meant to be killed. KILL can't be caught, so
    // nothing can be flushed at exit: the first file has to be complete already.
    Run("--emulate=counter,instant --mode auto --rate 0 --count 1000000 --output " +
            (folder / "c.csv").string(),
        "timeout -s KILL 2 ");
    ASSERT_TRUE(fs::exists(folder / "c-1.csv"));
    const Table t = ReadTable(folder / "c-1.csv");
    EXPECT_EQ(t.rows.size(), 2048u);
}

TEST_F(CaptureCommand, WritesAProject) {
    // The extension picks the format: .kvx a project, .csv a table, while .bmp is refused above.
    // Only the exact size is checked, not the content.
    const fs::path out = folder / "p.kvx";
    ASSERT_EQ(Run("--emulate=counter,instant --mode force --output " + out.string()), 0);
    EXPECT_EQ(fs::file_size(out), 17359u);
}

}  // namespace
