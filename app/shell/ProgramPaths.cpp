// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders, beside it or installed.
#include "shell/ProgramPaths.h"

#include <filesystem>

namespace shell {

namespace fs = std::filesystem;

// Chooses between two folder layouts by looking at the disk and fills the paths from the chosen
// one; no folder or file is created here.
ProgramPaths ResolveProgramPaths(const std::string& programFolder, const std::string& configHome,
                                 const std::string& homeFolder) {
    ProgramPaths p;
    p.programFolder = programFolder;
    const fs::path program(programFolder);
    const fs::path shared = program.parent_path() / "share" / "korvix";
    // With an error_code the checks do not throw: a missing or unreadable folder counts as not
    // there.
    std::error_code error;
    const bool beside = fs::is_directory(program / "Language", error);
    // A Language folder beside the program wins even where the shared one exists, and an empty
    // configHome also leads to the program folder's layout. With /usr/bin and /home/u/.config the
    // guide is in /usr/share/korvix and lan.set in /home/u/.config/korvix.
    const bool installed = !beside && !configHome.empty() && fs::is_directory(shared, error);
    if (installed) {
        const fs::path own = fs::path(configHome) / "korvix";
        p.languageFolder = (shared / "Language").string();
        p.guide = (shared / kGuideFileName).string();
        p.languageChoice = (own / "lan.set").string();
        p.startupSwitches = (own / kCelIniName).string();
        p.exportFolder = homeFolder.empty() ? own.string() : homeFolder;
    } else {
        p.languageFolder = (program / "Language").string();
        p.guide = (program / kGuideFileName).string();
        p.languageChoice = (program / "lan.set").string();
        p.startupSwitches = (program / kCelIniName).string();
        p.exportFolder = programFolder;
    }
    return p;
}

}  // namespace shell
