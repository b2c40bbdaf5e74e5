// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli convert: reads a project and writes it again.
#include <cstdio>

#include "CliCommand.h"
#include "CliOptions.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

// All argument checks come before the project is loaded, so a wrong call reads no input and leaves
// OUT alone. The document is the only link between the two steps: what the reader put into it is
// what gets written.
int RunConvert(const std::vector<std::string>& args) {
    cli::ParsedArgs parsed;
    std::string error;
    if (!cli::ParseArgs(args, {}, parsed, error)) return cli::UsageError("convert", error);
    if (parsed.operands.size() != 2) return cli::UsageError("convert", "give IN.kvx and OUT.kvx");
    // Only OUT is tested: "-" as IN is handled by LoadProjectArg.
    if (parsed.operands[1] == "-") return cli::UsageError("convert", cli::kNoProjectToStdout);
    CLADoc doc;
    // Without a third argument the clamped values are printed to standard error. They do not stop
    // the conversion, so a repaired project still ends with status 0.
    if (!cli::LoadProjectArg(doc, parsed.operands[0])) return cli::kExitFile;
    return cli::SaveProjectArg(doc, parsed.operands[1]) ? cli::kExitOk : cli::kExitFile;
}

}  // namespace

KORVIX_CLI_COMMAND(
    command_convert, "convert", "read IN.kvx and write it as OUT.kvx",
    "usage: korvix-cli convert IN.kvx|- OUT.kvx\n"
    "\n"
    "Reads the project IN (\"-\": standard input) as the program loads it and writes it as the program\n"
    "saves it. Values of a damaged file that index a table or list are clamped to\n"
    "their nearest valid value, rows and measurements that name nothing are left\n"
    "out; each such change is noted on standard error.\n"
    "\n"
    "Exit status: 0 written; 1 IN was refused or OUT could not be written (the\n"
    "program's message on standard error, e.g. \"This file is Invalid! Can't open\n"
    "it!\", after \"korvix-cli: FILE:\"); 2 wrong arguments (OUT \"-\" too).\n",
    RunConvert);
