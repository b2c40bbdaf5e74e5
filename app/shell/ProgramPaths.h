// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds its files and keeps the user's: beside the program when it runs
// from its build or a folder of its own, and in the Debian places once installed, where the
// program folder is not the user's to write.
#pragma once

#include <string>

namespace shell {

struct ProgramPaths {
    std::string programFolder;
    std::string languageFolder;   // the "Language" folder of *.lug files
    std::string guide;            // "Korvix User Guide.html"
    std::string languageChoice;   // lan.set
    std::string startupSwitches;  // cel.ini
    // Where the export after each trigger writes its series unless the user names another:
    // the program folder, or once installed the user's home folder (the configuration
    // folder without one), as the program folder is then not the user's to write.
    std::string exportFolder;
};

inline constexpr const char* kGuideFileName = "Korvix User Guide.html";
inline constexpr const char* kCelIniName = "cel.ini";

// programFolder: the executable's folder. configHome: the user's configuration folder
// ($XDG_CONFIG_HOME, or ~/.config), used when the program is installed (a "Language" folder
// is not beside it but in ../share/korvix).
// homeFolder: the user's home folder ($HOME), where an installed program puts its series.
ProgramPaths ResolveProgramPaths(const std::string& programFolder, const std::string& configHome,
                                 const std::string& homeFolder = std::string());

}  // namespace shell
