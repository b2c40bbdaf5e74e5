// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli export: reads a project and writes its CSV/TXT sample table.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "CliCommand.h"
#include "CliOptions.h"
#include "base/PathText.h"
#include "document/CLADoc.h"
#include "document/ExportSamples.h"
#include "document/ProjectFile.h"
#include "document/SigrokSession.h"
#include "document/VcdProject.h"

namespace {

// Turns a project into a sample table, a value change dump or a sigrok session, the format chosen
// by the ending of the output name in any letter case. RunExport settles every question about the
// arguments first, then loads the project into a CLADoc and hands its data to one exporter. The
// name "-" sends the table through StdoutSink to standard output, while a table written to a file
// can report through TerminalProgress. The choice of format relies on HasTableExtension having
// refused all other endings.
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
        // The carriage return goes back to the first column and the escape sequence erases to the
        // end of the line. With no progress drawn nothing is written, as after a short export or
        // when standard error is not a terminal.
        if (shown) std::fputs("\r\033[K", stderr);
        shown = false;
    }

  protected:
    bool Update(std::uint64_t written, std::uint64_t total) override {
        const auto now = std::chrono::steady_clock::now();
        // A total of 0 must not get past this line, because the percentage below divides by it.
        // Both paths return true, so a skipped redraw looks no different to the caller.
        if (now - last < kInterval || total == 0) return true;
        last = now;
        shown = true;
        // The leading carriage return and the missing newline make each report overwrite the one
        // before. The factor 100.0 keeps the arithmetic in floating point: 1 of 3 gives 33.
        std::fprintf(stderr, "\rexport: %3d%% of %s", static_cast<int>(100.0 * written / total),
                     ByteCountText(total).c_str());
        std::fflush(stderr);
        return true;
    }

  private:
    static constexpr auto kInterval = std::chrono::milliseconds(200);
    // Starts at construction, so an export that is done within 200 ms draws nothing.
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    bool shown = false;
};

class StdoutSink : public ExportSink {
  public:
    // After the first failure the rest is not tried, and the table stops.
    void Write(const char* data, std::size_t size) override {
        // With an element size of 1 fwrite returns a count of bytes, so a short write shows as a
        // count below size. The flag is not cleared again, so a sink serves one table.
        if (!failed && std::fwrite(data, 1, size, stdout) != size) failed = true;
    }
    bool Failed() const override { return failed; }
    bool failed = false;
};

int RunExport(const std::vector<std::string>& args) {
    // --vectors: a dump with a vector per bus too; --wires-only, the default, is still taken.
    cli::ParsedArgs parsed;
    std::string error;
    if (!cli::ParseArgs(args, {{"vectors", false}, {"wires-only", false}}, parsed, error))
        return cli::UsageError("export", error);
    const std::vector<std::string>& files = parsed.operands;
    const bool vectors = parsed.Has("vectors");
    const bool wiresOnly = parsed.Has("wires-only");
    // Has to come before the first use of files[0] or files[1].
    if (files.size() != 2) return cli::UsageError("export", "give IN.kvx and OUT");
    if (files[1] != "-" && !HasTableExtension(files[1]))
        return cli::UsageError("export", "OUT ends in .csv, .txt, .vcd or .sr, or is \"-\"");
    if (vectors && wiresOnly)
        return cli::UsageError("export", "--vectors and --wires-only exclude each other");
    // This also refuses the two flags with "-", which does not end in .vcd.
    if ((vectors || wiresOnly) && !shell::EndsWithNoCase(files[1], ".vcd"))
        return cli::UsageError("export", "--vectors and --wires-only apply to a .vcd file");
    CLADoc doc;
    if (!cli::LoadProjectArg(doc, files[0])) return cli::kExitFile;

    const SampleTableSource source = doc.ExportSource();
    if (files[1] == "-") {
        // A failed write is said by the program's final check of standard output.
        StdoutSink sink;
        WriteSampleTable(sink, source.capture, doc.signalTable, doc.rows, source.rateName);
        return 0;
    }
    TerminalProgress terminal;
    // Only .csv and .txt names reach the last branch, as HasTableExtension has turned away the
    // rest; an ending added there alone would be written as a sample table. Progress is passed on
    // in that branch only.
    const bool ok = shell::EndsWithNoCase(files[1], ".vcd")
                        ? ExportVcd(files[1], VcdSourceOf(doc, vectors), error)
                    : shell::EndsWithNoCase(files[1], ".sr")
                        ? ExportSigrokSession(files[1], VcdSourceOf(doc), error)
                        : ExportSamples(files[1], source, error, isatty(STDERR_FILENO) ? &terminal : nullptr);
    // Comes before the error report, so that the message does not land on a half-drawn progress
    // line.
    terminal.Finish();
    if (!ok) return cli::FileError(files[1], doc.Text(kTextCouldNotSave) + " " + error);
    return cli::kExitOk;
}

}  // namespace

// The identifier is command_export because export is a C++ keyword; the string holds the name the
// user types.
KORVIX_CLI_COMMAND(command_export, "export",
                   "write the sample table, a VCD file or a sigrok session of IN.kvx",
                   "usage: korvix-cli export IN.kvx|- OUT.csv|OUT.txt|OUT.vcd [--vectors]|OUT.sr|-\n"
                   "\n"
                   "Reads the project IN (\"-\": standard input) as the program loads it and\n"
                   "writes its sample table as File > Export As CSV File does (TXT files hold the\n"
                   "same content); OUT \"-\" writes the table to standard output. Lines end in\n"
                   "CR LF:\n"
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
                   "open: the 34 signals as logic probes under their names in the list order\n"
                   "(ACLK, A0-A15, BCLK, B0-B15, as the VCD file has them), 5 bytes per sample,\n"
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
