// SPDX-License-Identifier: GPL-3.0-or-later
// The sigrok decoders of a project, kept in a text file beside it ("bus.kvx" → "bus.kvx.decoders"),
// so the project file itself keeps its fixed layout.
#pragma once

#include <string>
#include <vector>

#include "decode/SigrokStack.h"

inline constexpr const char* kSigrokSideFileSuffix = ".decoders";

std::string SigrokSideFilePath(const std::string& projectPath);

// One stack per line ("i2c:scl=A0:sda=A1 eeprom24xx"), after a comment line. No stacks: an
// existing side file is removed, so a project saved without sigrok decoders reopens without
// them. False with the reason when the file cannot be written.
bool WriteSigrokSideFile(const std::string& projectPath, const std::vector<SigrokStack>& stacks,
                         std::string& error);

// The stacks of the project's side file; none when it is missing. Lines that do not read as
// a stack (and comment lines) are skipped; the file is read up to kSigrokSideFileLimit bytes.
inline constexpr std::size_t kSigrokSideFileLimit = 1 << 20;
std::vector<SigrokStack> ReadSigrokSideFile(const std::string& projectPath);
