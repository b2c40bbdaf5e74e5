// korvix-cli convert: reads a project and writes it again.
#include <cstdio>

#include "CliCommand.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

// Loads the first file into a fresh document and saves that document under the second name, so the
// output holds what the loader made of the input and is no copy of its bytes. Notes about changed
// values go to standard error and leave the exit status at 0.
int RunConvert(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fputs("usage: korvix-cli convert IN.kvx OUT.kvx\n", stderr);
        return 2;
    }
    CLADoc doc;
    std::string message;
    ProjectChanges readChanges;
    if (!ReadProject(doc, args[0], &message, &readChanges)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    // Printed before the write, so the changes made on loading are reported even when the output
    // cannot be written.
    for (const std::string& c : readChanges)
        std::fprintf(stderr, "korvix-cli: %s: %s\n", args[0].c_str(), c.c_str());
    // A list of its own, so that each note carries the right file name: changes on loading are
    // printed with IN, changes on saving with OUT.
    ProjectChanges writeChanges;
    if (!WriteProject(doc, args[1], &message, &writeChanges)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    for (const std::string& c : writeChanges)
        std::fprintf(stderr, "korvix-cli: %s: %s\n", args[1].c_str(), c.c_str());
    return 0;
}

}  // namespace

KORVIX_CLI_COMMAND(command_convert, "convert", "read IN.kvx and write it as OUT.kvx",
                   "usage: korvix-cli convert IN.kvx OUT.kvx\n"
                   "\n"
                   "Reads the project IN as the program loads it and writes it as the program\n"
                   "saves it. Values of a damaged file that index a table or list are clamped to\n"
                   "their nearest valid value, rows and measurements that name nothing are left\n"
                   "out; each such change is noted on standard error.\n"
                   "\n"
                   "Exit status: 0 written; 1 IN was refused or OUT could not be written (the\n"
                   "program's message on standard error, e.g. \"This file is Invalid! Can't open\n"
                   "it!\"); 2 wrong arguments.\n",
                   RunConvert);
