// SPDX-License-Identifier: GPL-3.0-or-later
// What every korvix-cli command shares on its command line: the option parser, the exit
// statuses and the form of its messages.
#pragma once

#include <string>
#include <vector>

#include "shell/OptionParser.h"

namespace cli {

using shell::OptionSpec;
using shell::ParseArgs;
using shell::ParsedArgs;

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;   // a file could not be read or written
constexpr int kExitUsage = 2;  // wrong arguments

// "korvix-cli COMMAND: MESSAGE" and the pointer to the command's help on standard error;
// returns kExitUsage.
int UsageError(const std::string& command, const std::string& message);
// "korvix-cli: FILE: REASON" on standard error; returns kExitFile.
int FileError(const std::string& file, const std::string& reason);

}  // namespace cli

class CLADoc;

namespace cli {

// Reads the project at `path` ("-": standard input) as the program loads it; its clamped
// values go to `changes`, or without it to standard error. False with "korvix-cli: PATH:
// message" printed.
bool LoadProjectArg(CLADoc& doc, const std::string& path, std::vector<std::string>* changes = nullptr);
// Writes the project to `path`; false with "korvix-cli: PATH: message" printed.
bool SaveProjectArg(CLADoc& doc, const std::string& path);
// The refusal of "-" where a project file is written.
constexpr const char* kNoProjectToStdout = "a project is written to a file, not to standard output ('-')";

}  // namespace cli
