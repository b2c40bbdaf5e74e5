// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli subcommands: each Command*.cpp registers one with KORVIX_CLI_COMMAND.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Runs with the arguments after the subcommand name; returns the exit status.
using CommandFunction = int (*)(const std::vector<std::string>& args);

struct CliCommand {
    const char* name;
    const char* synopsis;  // one line for the command list
    const char* help;      // the full text of "korvix-cli help NAME"
    CommandFunction run;
};

std::vector<CliCommand>& Registry();

struct Registrar {
    explicit Registrar(const CliCommand& c) { Registry().push_back(c); }
};

}  // namespace cli

#define KORVIX_CLI_COMMAND(ident, ...)                \
    static const ::cli::Registrar ident##_registrar { \
        ::cli::CliCommand {                           \
            __VA_ARGS__                               \
        }                                             \
    }
