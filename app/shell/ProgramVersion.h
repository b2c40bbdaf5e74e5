// SPDX-License-Identifier: GPL-3.0-or-later
// What --version prints in both programs: the package's version, defined once by the build.
#pragma once

#include <string>

#include "KorvixVersion.h"

namespace shell {

// "PROGRAM (Korvix) VERSION" and the licence lines, as GNU programs write them.
inline std::string VersionText(const std::string& program) {
    return program + " (Korvix) " + kKorvixVersion +
           "\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace shell
