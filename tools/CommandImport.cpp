// korvix-cli import: reads a value change dump into a new project.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CliCommand.h"
#include "acquisition/HardwareSession.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/VcdProject.h"

namespace {

// Builds a new project from the one-bit wires of a value change dump. RunImport checks the
// arguments and reads the whole dump into memory; ReadVcd then turns the text into a VcdCapture,
// LoadVcdCapture puts that into a fresh CLADoc, and WriteProject saves it. Each step before
// WriteProject returns on failure, so a dump that can't be read doesn't touch the output file.
constexpr const char* kUsage = "usage: korvix-cli import IN.vcd OUT.kvx --rate INDEX\n";

// Takes one or two decimal digits; signs, blanks and letters are refused. The length limit keeps
// the value at 99 or less, so it can't overflow. rate is changed even on failure ("1x" leaves 1),
// so the caller must not use it then.
bool ReadRate(const std::string& text, int& rate) {
    if (text.empty() || text.size() > 2) return false;
    rate = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        rate = rate * 10 + (c - '0');
    }
    // RunImport uses the value as an index into samplePeriods, hence the upper bound.
    return rate < kRateCount;
}

int RunImport(const std::vector<std::string>& args) {
    // -1 means that no --rate was given; ReadRate accepts no negative value, so the two can't be
    // confused.
    int rate = -1;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --rate at the very end has no value and falls through to the file list, where IN OUT
        // --rate makes three names and gives the usage text. If the option is repeated, the last
        // one counts.
        if (args[i] == "--rate" && i + 1 < args.size()) {
            if (!ReadRate(args[++i], rate)) {
                std::fprintf(stderr, "korvix-cli: --rate takes an index 0-%d\n", kRateCount - 1);
                return 2;
            }
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2 || rate < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // A folder has no size to read by and a pipe would block or never end: only regular
    // files are read.
    std::error_code ec;
    // status follows symbolic links, so a link to a regular file passes. A missing file isn't
    // reported here but by the open below.
    const auto status = std::filesystem::status(files[0], ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "korvix-cli: %s: can't be read: not a regular file\n", files[0].c_str());
        return 1;
    }
    std::ifstream in(files[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "korvix-cli: %s: can't be opened\n", files[0].c_str());
        return 1;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // tellg gives -1 on failure, which the cast would turn into a huge size and the wrong message,
    // so the sign is tested first. The 256 MB in the message is plain text and has to follow
    // kVcdMaxBytes by hand.
    if (size >= 0 && static_cast<std::size_t>(size) > kVcdMaxBytes) {
        std::fprintf(stderr, "korvix-cli: %s: This VCD file can't be read: it is larger than 256 MB\n",
                     files[0].c_str());
        return 1;
    }
    // A failed size becomes an empty string here instead of a giant allocation; the next line then
    // reports it.
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
    // read fails unless it gets all size bytes, so a file that shrank in the meantime is refused,
    // not passed on with a tail of zero bytes.
    if (size < 0 || !in.read(text.data(), size)) {
        std::fprintf(stderr, "korvix-cli: %s: can't be read\n", files[0].c_str());
        return 1;
    }

    CLADoc doc;
    VcdCapture vcd;
    std::string error;
    // The document is created before the parse because its table supplies the sample period. The
    // same rate index goes to LoadVcdCapture, so the sampling and the stored rate agree.
    if (!ReadVcd(text, doc.hardware.samplePeriods[rate], vcd, error)) {
        std::fprintf(stderr, "korvix-cli: %s: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }
    for (const std::string& n : vcd.notes)
        std::fprintf(stderr, "korvix-cli: %s: %s\n", files[0].c_str(), n.c_str());
    LoadVcdCapture(doc, vcd, rate);
    std::string message;
    ProjectChanges changes;
    if (!WriteProject(doc, files[1], &message, &changes)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    for (const std::string& c : changes) std::fprintf(stderr, "korvix-cli: %s\n", c.c_str());
    return 0;
}

}  // namespace

// The range 0-17 is typed into this text, while the error message in RunImport computes it from
// kRateCount; a change to the rate list has to update both.
KORVIX_CLI_COMMAND(command_import, "import", "read a VCD file's one-bit wires into a new project",
                   "usage: korvix-cli import IN.vcd OUT.kvx --rate INDEX\n"
                   "\n"
                   "Reads up to 34 one-bit wires of the value change dump IN and writes a new\n"
                   "project holding its first 2048 samples at the sample rate INDEX (0-17, the\n"
                   "Sample Rate list: 0 is \"500 MS/s\", 10 \"800 KS/s\"). Sample k takes each wire's\n"
                   "last value at or before the dump's first time + k sample periods. A wire named\n"
                   "like a signal (ACLK, BCLK, A0-A15, B0-B15, any case) takes that signal, the\n"
                   "others the free signals in list order; each signal is named after its wire.\n"
                   "x and z read as 0; wider vectors and reals are skipped. Each such reading is\n"
                   "noted on standard error.\n"
                   "\n"
                   "Exit status: 0 written; 1 IN can't be read (the reason on standard error: a\n"
                   "malformed file, no one-bit wire, more than 34) or OUT not written; 2 wrong\n"
                   "arguments.\n",
                   RunImport);
