// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli new: writes the project a fresh start in demo mode saves after its first capture.
#include <cstdio>

#include "CliCommand.h"
#include "CliOptions.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

// Builds a document in memory from the defaults and one demo capture, then saves it to the single
// path given, turning each failure into an exit status.
int RunNew(const std::vector<std::string>& args) {
    cli::ParsedArgs parsed;
    std::string error;
    if (!cli::ParseArgs(args, {}, parsed, error)) return cli::UsageError("new", error);
    if (parsed.operands.size() != 1) return cli::UsageError("new", "give OUT.kvx");
    // Tested before the document is built, so this refusal does no work and touches no file.
    if (parsed.operands[0] == "-") return cli::UsageError("new", cli::kNoProjectToStdout);
    CLADoc doc;
    doc.NewDocumentDefaults();
    // Made after the defaults and directly before saving, so no later step resets or alters the
    // capture.
    doc.hardware.MakeDemoCapture();
    return cli::SaveProjectArg(doc, parsed.operands[0]) ? cli::kExitOk : cli::kExitFile;
}

}  // namespace

// The help quotes fixed facts about the result, such as its size and the names of the bus and
// marks. They aren't computed, so a change to the defaults needs an edit here.
KORVIX_CLI_COMMAND(command_new, "new", "write the default demo project to OUT.kvx",
                   "usage: korvix-cli new OUT.kvx\n"
                   "\n"
                   "Writes the project that a fresh start without an instrument saves after its\n"
                   "first demo capture: one analog bus NewBus1 of all 34 signals, its row, the\n"
                   "marks M1 and M2 with their two measurements, the default acquisition and\n"
                   "trigger settings (17359 bytes). The file is written to a temporary file beside\n"
                   "OUT and renamed over it.\n"
                   "\n"
                   "Exit status: 0 written; 1 the file could not be written (\"korvix-cli: OUT:\n"
                   "Couldn't save file: ...\" on standard error); 2 wrong arguments (\"-\" too: a\n"
                   "project is written to a file).\n",
                   RunNew);
