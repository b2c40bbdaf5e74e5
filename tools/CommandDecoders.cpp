// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli decoders: lists the sigrok protocol decoders installed on this machine.
#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliOptions.h"
#include "sigrok/SigrokLibrary.h"

namespace {

// Prints the protocol decoders that SigrokLibrary reports, one tab-separated line each, for the
// korvix-cli command decoders. RunDecoders takes no operands, asks the shared library instance for
// its list, and either prints that list or says on standard error why the library cannot be used.
const char kHelp[] =
    "usage: korvix-cli decoders\n"
    "\n"
    "Lists the sigrok protocol decoders that korvix-cli decode --pd and the Plug-in\n"
    "Manager offer, one line per decoder: <id> TAB <name> TAB <long name> TAB\n"
    "<description>. The list comes from libsigrokdecode, opened only by this command\n"
    "and by --pd.\n"
    "\n"
    "Exit status: 0 with the list, 1 when libsigrokdecode cannot be used (the message\n"
    "says why: the library or Python missing), 2 for wrong arguments.\n";

int RunDecoders(const std::vector<std::string>& args) {
    cli::ParsedArgs parsed;
    std::string error;
    if (!cli::ParseArgs(args, {}, parsed, error)) return cli::UsageError("decoders", error);
    if (!parsed.operands.empty())
        return cli::UsageError("decoders", "unexpected argument '" + parsed.operands[0] + "'");
    SigrokLibrary& library = SigrokLibrary::Instance();
    const auto decoders = library.Decoders();
    // Asked after Decoders(), not before. This test is what tells an unusable library (status 1)
    // from a usable one with an empty list, which prints nothing and returns 0.
    if (!library.Available()) {
        std::fprintf(stderr, "korvix-cli decoders: %s\n", library.Reason().c_str());
        return 1;
    }
    std::string out;
    for (const auto& d : decoders)
        out += d.id + "\t" + d.name + "\t" + d.longName + "\t" + d.description + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

KORVIX_CLI_COMMAND(decoders, "decoders", "list the sigrok protocol decoders --pd can use", kHelp,
                   RunDecoders);
