// korvix-cli: dispatches to the registered subcommands.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CliCommand.h"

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

}  // namespace

int main(int argc, char** argv) {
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
