// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's files are, beside it or installed, and the cel.ini switch.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/TempFolder.h"
#include "shell/CelIni.h"
#include "shell/ProgramPaths.h"

namespace {

namespace fs = std::filesystem;

// Checks how the program finds its files, and how it reads one switch from cel.ini.
// ResolveProgramPaths looks for a Language folder beside the program: if it is there, all paths
// stay in that folder, and if not, shared files come from share/korvix and the user's own files
// from the configuration folder. The tests build small folder trees in a temporary folder and
// compare the resulting strings. Reading the switch gives a number in every case tried, with 0 for
// a missing or unusable setting.
TEST(ProgramPaths, BesideTheProgramWhenItsLanguageFolderIsThere) {
    TempFolder t;
    fs::create_directories(t.path / "build" / "app" / "Language");
    // This is where an installed program would look, one level above its own folder, but without a
    // Language folder in it. Its presence alone must not draw the paths away from the program.
    fs::create_directories(t.path / "build" / "share" / "korvix");
    const auto p =
        shell::ResolveProgramPaths((t.path / "build" / "app").string(), (t.path / "config").string());
    EXPECT_EQ(p.languageFolder, (t.path / "build/app/Language").string());
    // Neither this file nor the two below were created: the paths are worked out, not searched
    // for.
    EXPECT_EQ(p.languageChoice, (t.path / "build/app/lan.set").string());
    EXPECT_EQ(p.startupSwitches, (t.path / "build/app/cel.ini").string());
    EXPECT_EQ(p.guide, (t.path / "build/app/Korvix User Guide.html").string());
    EXPECT_EQ(p.exportFolder, (t.path / "build/app").string());
}

TEST(ProgramPaths, InstalledTheSharedFilesAndTheUsersOwnChoice) {
    TempFolder t;
    fs::create_directories(t.path / "usr" / "bin");
    // There is no Language folder in usr/bin, which is what selects the installed layout.
    fs::create_directories(t.path / "usr" / "share" / "korvix" / "Language");
    const auto p =
        shell::ResolveProgramPaths((t.path / "usr" / "bin").string(), (t.path / "config").string());
    EXPECT_EQ(p.languageFolder, (t.path / "usr/share/korvix/Language").string());
    EXPECT_EQ(p.guide, (t.path / "usr/share/korvix/Korvix User Guide.html").string());
    // Files that the program's user changes go below the configuration folder, apart from the
    // shared ones. That folder does not exist yet here, and the path is given all the same.
    EXPECT_EQ(p.languageChoice, (t.path / "config/korvix/lan.set").string());
    EXPECT_EQ(p.startupSwitches, (t.path / "config/korvix/cel.ini").string());
    // The series goes where the user may write: the home folder, else the configuration one.
    EXPECT_EQ(p.exportFolder, (t.path / "config/korvix").string());
    const auto withHome = shell::ResolveProgramPaths(
        (t.path / "usr" / "bin").string(), (t.path / "config").string(), (t.path / "home").string());
    // The home folder is used as it is, with no korvix folder added as for the configuration one.
    EXPECT_EQ(withHome.exportFolder, (t.path / "home").string());
    // Without a configuration folder it stays beside the program.
    EXPECT_EQ(shell::ResolveProgramPaths((t.path / "usr" / "bin").string(), "").languageChoice,
              (t.path / "usr/bin/lan.set").string());
}

// The key counts only inside the Form section, so a Menu line before it or in another section is
// ignored. Section and key match in either case, and blanks around the equals sign are allowed.
// Leading digits are taken and the rest dropped, so 12abc gives 12, and a number too large for an
// int stops at 2147483647.
TEST(CelIni, MenuSwitch) {
    struct {
        const char* text;
        int value;
    } cases[] = {
        {"[Form]\r\nMenu=1\r\n", 1},
        {"[form]\nmenu = 1\n", 1},
        {"[Other]\nMenu=1\n[Form]\nMenu=7\n", 7},
        {"[Other]\nMenu=1\n", 0},
        {"Menu=1\n[Form]\n", 0},
        {"[Form]\nMenu=12abc\n", 12},
        {"[Form]\nMenu=-3\n", -3},
        {"[Form]\nMenu=x\n", 0},
        {"[Form]\nMenu=99999999999999999999\n", 2147483647},
        {"", 0},
        {"[Form", 0},
        {"[Form]\n; Menu=1\n", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::CelIni::ParseMenuSwitch(c.text), c.value) << c.text;
    TempFolder t;
    // A missing file is no error and reads as 0, the same as a file without the switch.
    EXPECT_EQ(shell::CelIni::ReadMenuSwitch(t.File("missing.ini")), 0);
    t.Write("cel.ini", {'[', 'F', 'o', 'r', 'm', ']', '\n', 'M', 'e', 'n', 'u', '=', '1', '\n'});
    EXPECT_EQ(shell::CelIni::ReadMenuSwitch(t.File("cel.ini")), 1);
    // Ten bytes more than the limit, all blanks; this too reads as 0.
    std::vector<std::uint8_t> big(shell::CelIni::kMaxBytes + 10, ' ');
    t.Write("big.ini", big);
    EXPECT_EQ(shell::CelIni::ReadMenuSwitch(t.File("big.ini")), 0);
}

}  // namespace
