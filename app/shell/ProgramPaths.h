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
};

inline constexpr const char* kGuideFileName = "Korvix User Guide.html";
inline constexpr const char* kCelIniName = "cel.ini";

// programFolder: the executable's folder. configHome: the user's configuration folder
// ($XDG_CONFIG_HOME, or ~/.config), used when the program is installed (a "Language" folder
// is not beside it but in ../share/korvix).
ProgramPaths ResolveProgramPaths(const std::string& programFolder, const std::string& configHome);

}  // namespace shell
