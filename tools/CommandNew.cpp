// korvix-cli new: writes the project a fresh start in demo mode saves after its first capture.
#include <cstdio>

#include "CliCommand.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

// Builds the default project in memory and saves it, with no input file. NewDocumentDefaults sets
// up the document, MakeDemoCapture gives its hardware session samples, and WriteProject stores the
// result, so whatever those two calls set is what the new project contains. The one argument is
// the output path; any other number of arguments ends with status 2 before a document is created.
int RunNew(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs("usage: korvix-cli new OUT.kvx\n", stderr);
        return 2;
    }
    CLADoc doc;
    doc.NewDocumentDefaults();
    doc.hardware.MakeDemoCapture();
    std::string message;
    ProjectChanges changes;
    if (!WriteProject(doc, args[0], &message, &changes)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    // Notes from a successful save; they leave the exit status at 0.
    for (const std::string& c : changes) std::fprintf(stderr, "korvix-cli: %s\n", c.c_str());
    return 0;
}

}  // namespace

// The size of 17359 bytes is plain text, so a change to the defaults or the file layout has to be
// carried over here.
KORVIX_CLI_COMMAND(command_new, "new", "write the default demo project to OUT.kvx",
                   "usage: korvix-cli new OUT.kvx\n"
                   "\n"
                   "Writes the project that a fresh start without an instrument saves after its\n"
                   "first demo capture: one analog bus NewBus1 of all 34 signals, its row, the\n"
                   "marks M1 and M2 with their two measurements, the default acquisition and\n"
                   "trigger settings (17359 bytes). The file is written to a temporary file beside\n"
                   "OUT and renamed over it.\n"
                   "\n"
                   "Exit status: 0 written; 1 the file could not be written (the message\n"
                   "\"Couldn't save file: ...\" on standard error); 2 wrong arguments.\n",
                   RunNew);
