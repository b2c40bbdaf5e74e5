// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli: dispatches to the registered subcommands.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CliCommand.h"
#include "CliOptions.h"
#include "base/TempFileCleanup.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "shell/ProgramVersion.h"

namespace cli {
// Runs one subcommand per call of the program: Run answers the built-in options itself or looks
// the command up in the registry, and its exit status passes through FinishOutput, which can turn
// a success into a failure. The registry is a static inside a function, built at first use, so it
// can be filled even before main starts. Find returns a pointer into that vector, so nothing may
// be registered while a command runs.
std::vector<CliCommand>& Registry() {
    static std::vector<CliCommand> commands;
    return commands;
}
}  // namespace cli

namespace {

void PrintUsage(FILE* out) {
    // A copy is sorted, which leaves the registry's own order and any pointer from Find alone.
    auto commands = cli::Registry();
    std::sort(commands.begin(), commands.end(), [](const cli::CliCommand& a, const cli::CliCommand& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    std::fprintf(out,
                 "Usage: korvix-cli COMMAND [ARGS...]\n"
                 "       korvix-cli help COMMAND\n"
                 "Works on Korvix project files (.kvx) without the window: writes, reads,\n"
                 "converts, exports, imports and decodes them, and captures from the instrument.\n"
                 "\n"
                 "Commands:\n");
    for (const auto& c : commands) std::fprintf(out, "  %-10s %s\n", c.name, c.synopsis);
    std::fprintf(out,
                 "\n"
                 "Options:\n"
                 "  -h, --help     print this help and exit (COMMAND --help: the command's)\n"
                 "      --version  print the version and exit\n"
                 "\n"
                 "Options take their value as \"--name VALUE\" or \"--name=VALUE\"; \"--\" ends\n"
                 "the options; \"-\" names standard input or output where a command reads or\n"
                 "writes a stream, and is refused with a message where it cannot.\n"
                 "\n"
                 "Exit status: 0 done; 1 a file could not be read or written; 2 wrong arguments\n"
                 "(capture also: 2 timed out, 3 a setting refused or the instrument lost, 4 no\n"
                 "instrument).\n");
}

const cli::CliCommand* Find(const char* name) {
    for (const auto& c : cli::Registry())
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("korvix-cli: no command given\n", stderr);
        PrintUsage(stderr);
        return cli::kExitUsage;
    }
    // Built-in words are tested before the registry, so a command registered as "help" could not
    // be reached.
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintUsage(stdout);
        return cli::kExitOk;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::fputs(shell::VersionText("korvix-cli").c_str(), stdout);
        return cli::kExitOk;
    }
    if (!std::strcmp(argv[1], "help")) {
        if (argc < 3) {
            PrintUsage(stdout);
            return 0;
        }
        const cli::CliCommand* c = Find(argv[2]);
        if (!c) {
            std::fprintf(stderr, "korvix-cli: unknown command '%s'\n", argv[2]);
            return cli::kExitUsage;
        }
        std::fputs(c->help, stdout);
        return 0;
    }
    const cli::CliCommand* c = Find(argv[1]);
    if (!c) {
        std::fprintf(stderr, "korvix-cli: unknown command '%s'\n", argv[1]);
        PrintUsage(stderr);
        return cli::kExitUsage;
    }
    // Drops the program and command names: "korvix-cli export a.kvx -h" leaves "a.kvx" and "-h".
    std::vector<std::string> args(argv + 2, argv + argc);
    // Help is looked for before the command runs, so it has no side effects. Whole words are
    // compared: "-h" as a separate option value also prints help, while "--name=-h" goes to the
    // command.
    for (const auto& a : args) {
        if (a == "--") break;  // what follows are operands
        if (a == "--help" || a == "-h") {
            std::fputs(c->help, stdout);
            return cli::kExitOk;
        }
    }
    return c->run(args);
}

// Standard output is checked once, at the end: a write that failed on the way (a full
// disk, /dev/full) leaves the stream's error flag set, and the last bytes leave only at the
// flush and the close.
int FinishOutput(int status) {
    // The error flag must be read before fclose, after which the stream may not be used. The three
    // results are taken separately so that the stream is closed even when an earlier check failed.
    const bool failed = std::ferror(stdout) != 0;
    const bool flushed = std::fflush(stdout) == 0;
    const bool closed = std::fclose(stdout) == 0;
    if (!failed && flushed && closed) return status;
    const CLADoc texts;
    std::fprintf(stderr, "%s standard output\n", texts.Text(kTextCouldNotSave).c_str());
    // A command's own failure code is kept: 3 stays 3, and only 0 becomes 1.
    return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    TempFileCleanup::InstallSignalHandlers();  // an interrupted save leaves no temporary file
    // Commands have to return their status; one that called exit would skip the output check.
    // Standard output is closed afterwards, so code running at exit cannot print to it.
    return FinishOutput(Run(argc, argv));
}
