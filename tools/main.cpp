// korvix-cli: dispatches to the registered subcommands.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CliCommand.h"
#include "base/TempFileCleanup.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace cli {
std::vector<CliCommand>& Registry() {
    static std::vector<CliCommand> commands;
    return commands;
}
}  // namespace cli

namespace {

void PrintUsage(FILE* out) {
    auto commands = cli::Registry();
    std::sort(commands.begin(), commands.end(), [](const cli::CliCommand& a, const cli::CliCommand& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    std::fprintf(out, "usage: korvix-cli COMMAND [ARGS...]\n       korvix-cli help COMMAND\n\ncommands:\n");
    for (const auto& c : commands) std::fprintf(out, "  %-10s %s\n", c.name, c.synopsis);
}

const cli::CliCommand* Find(const char* name) {
    for (const auto& c : cli::Registry())
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

int Run(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 1 : 0;
    }
    if (!std::strcmp(argv[1], "help")) {
        if (argc < 3) {
            PrintUsage(stdout);
            return 0;
        }
        const cli::CliCommand* c = Find(argv[2]);
        if (!c) {
            std::fprintf(stderr, "korvix-cli: unknown command '%s'\n", argv[2]);
            return 1;
        }
        std::fputs(c->help, stdout);
        return 0;
    }
    const cli::CliCommand* c = Find(argv[1]);
    if (!c) {
        std::fprintf(stderr, "korvix-cli: unknown command '%s'\n", argv[1]);
        PrintUsage(stderr);
        return 1;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(c->help, stdout);
            return 0;
        }
    return c->run(args);
}

// Standard output is checked once, at the end: a write that failed on the way (a full
// disk, /dev/full) leaves the stream's error flag set, and the last bytes leave only at the
// flush and the close.
int FinishOutput(int status) {
    const bool failed = std::ferror(stdout) != 0;
    const bool flushed = std::fflush(stdout) == 0;
    const bool closed = std::fclose(stdout) == 0;
    if (!failed && flushed && closed) return status;
    const CLADoc texts;
    std::fprintf(stderr, "%s standard output\n", texts.Text(kTextCouldNotSave).c_str());
    return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    TempFileCleanup::InstallSignalHandlers();  // an interrupted save leaves no temporary file
    return FinishOutput(Run(argc, argv));
}
