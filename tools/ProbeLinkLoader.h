// SPDX-License-Identifier: GPL-3.0-or-later
// The device library is loaded only by the commands that reach an instrument: the other
// commands start without mapping it and the USB libraries it pulls in.
#pragma once

#include <string>

namespace cli {

// The soname korvix-cli loads (libProbeLink.so.1, set by the library's CMake), from its own
// library folders only (kProbeLinkFolders, relative to the program's folder): a ProbeLink
// installed elsewhere on the system, of another version or build, is never taken for the
// one the program was built with.
constexpr const char* kProbeLinkSoname = KORVIX_PROBELINK_SONAME;

// Loads the library and resolves every export once; later calls return the first answer.
// On failure `error` holds the loader's description.
bool LoadProbeLink(std::string& error);

}  // namespace cli
