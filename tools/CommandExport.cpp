// korvix-cli export: reads a project and writes its CSV/TXT sample table.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "CliCommand.h"
#include "base/PathText.h"
#include "document/CLADoc.h"
#include "document/ExportSamples.h"
#include "document/ProjectFile.h"
#include "document/SigrokSession.h"
#include "document/VcdProject.h"

namespace {

constexpr const char* kUsage =
    "usage: korvix-cli export IN.kvx OUT.csv|OUT.txt|OUT.vcd [--vectors]|OUT.sr|-\n";

bool HasTableExtension(const std::string& path) {
    return shell::EndsWithNoCase(path, ".csv") || shell::EndsWithNoCase(path, ".txt") ||
           shell::EndsWithNoCase(path, ".vcd") || shell::EndsWithNoCase(path, ".sr");
}

// Progress on a terminal's standard error, a few times a second; nothing when it is not a
// terminal.
class TerminalProgress : public ExportProgress {
  public:
    // Clears the progress line.
    void Finish() {
        if (shown) std::fputs("\r\033[K", stderr);
        shown = false;
    }

  protected:
    bool Update(std::uint64_t written, std::uint64_t total) override {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < kInterval || total == 0) return true;
        last = now;
        shown = true;
        std::fprintf(stderr, "\rexport: %3d%% of %s", static_cast<int>(100.0 * written / total),
                     ByteCountText(total).c_str());
        std::fflush(stderr);
        return true;
    }

  private:
    static constexpr auto kInterval = std::chrono::milliseconds(200);
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    bool shown = false;
};

class StdoutSink : public ExportSink {
  public:
    // After the first failure the rest is not tried, and the table stops.
    void Write(const char* data, std::size_t size) override {
        if (!failed && std::fwrite(data, 1, size, stdout) != size) failed = true;
    }
    bool Failed() const override { return failed; }
    bool failed = false;
};

int RunExport(const std::vector<std::string>& given) {
    // --vectors: a dump with a vector per bus too; --wires-only, the default, is still taken.
    std::vector<std::string> args;
    bool vectors = false;
    bool wiresOnly = false;
    for (const std::string& a : given) {
        if (a == "--vectors")
            vectors = true;
        else if (a == "--wires-only")
            wiresOnly = true;
        else
            args.push_back(a);
    }
    if (args.size() != 2 || (args[1] != "-" && !HasTableExtension(args[1])) || (vectors && wiresOnly) ||
        ((vectors || wiresOnly) && !shell::EndsWithNoCase(args[1], ".vcd"))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    CLADoc doc;
    std::string message;
    ProjectChanges changes;
    if (!ReadProject(doc, args[0], &message, &changes)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    for (const std::string& c : changes)
        std::fprintf(stderr, "korvix-cli: %s: %s\n", args[0].c_str(), c.c_str());

    const SampleTableSource source = doc.ExportSource();
    if (args[1] == "-") {
        // A failed write is said by the program's final check of standard output.
        StdoutSink sink;
        WriteSampleTable(sink, source.capture, doc.signalTable, doc.rows, source.rateName);
        return 0;
    }
    std::string error;
    TerminalProgress terminal;
    const bool ok = shell::EndsWithNoCase(args[1], ".vcd")
                        ? ExportVcd(args[1], VcdSourceOf(doc, vectors), error)
                    : shell::EndsWithNoCase(args[1], ".sr")
                        ? ExportSigrokSession(args[1], VcdSourceOf(doc), error)
                        : ExportSamples(args[1], source, error, isatty(STDERR_FILENO) ? &terminal : nullptr);
    terminal.Finish();
    if (!ok) {
        std::fprintf(stderr, "%s %s\n", doc.Text(kTextCouldNotSave).c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

KORVIX_CLI_COMMAND(command_export, "export", "write the CSV/TXT sample table or a VCD file of IN.kvx",
                   "usage: korvix-cli export IN.kvx OUT.csv|OUT.txt|OUT.vcd [--vectors]|OUT.sr|-\n"
                   "\n"
                   "Reads the project IN as the program loads it and writes its sample table as\n"
                   "File > Export As CSV File does (TXT files hold the same content); \"-\" writes\n"
                   "it to standard output. Lines end in CR LF:\n"
                   "\n"
                   "  Sample Period,Trigger Sample,CompressData\n"
                   "  <rate name>,<trigger sample>,True|False\n"
                   "  Sample Number,<bus>,<member>,...      for every bus row, members by signal index\n"
                   "  <n>,0x<bus value>,<level>,...         one line per sample\n"
                   "\n"
                   "OUT.vcd is a value change dump (IEEE 1364) for waveform viewers: a time unit\n"
                   "in which the sample period is whole (1 ns per counted sample with an external\n"
                   "clock), one one-bit wire per signal under its name, then only the changes, so\n"
                   "a compressed capture costs its runs, not its samples. Every reader opens it:\n"
                   "GTKWave, sigrok-cli and PulseView (libsigrok), and korvix-cli import.\n"
                   "--vectors also writes one vector per bus row (\"$var wire 34 C NewBus1\n"
                   "[33:0]\"), which GTKWave shows as the bus; libsigrok reads one-bit wires only\n"
                   "and reads no sample of such a dump. --wires-only, the default, is still taken.\n"
                   "\n"
                   "OUT.sr is a sigrok session file (version 2) that sigrok-cli and PulseView\n"
                   "open: the 34 signals as logic probes under their names, 5 bytes per sample,\n"
                   "at the capture's sample rate (none with an external clock). A compressed\n"
                   "capture is expanded to its samples, at most 8388608; a longer one is refused\n"
                   "with its size.\n"
                   "\n"
                   "A compressed capture is written sample by sample. The file is written through a\n"
                   "temporary file in OUT's folder, so a failed export leaves an existing OUT whole.\n"
                   "\n"
                   "Exit status: 0 written; 1 IN was refused (the program's message, e.g. \"This\n"
                   "file is Invalid! Can't open it!\") or OUT could not be written (\"Couldn't save\n"
                   "file:\" and the reason), on standard error; 2 wrong arguments.\n",
                   RunExport);
