// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli import: reads a value change dump or a sigrok session into a new project.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "CliCommand.h"
#include "CliOptions.h"
#include "CliValues.h"
#include "acquisition/HardwareSession.h"
#include "base/InputFile.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/SigrokSession.h"
#include "document/VcdProject.h"

namespace {

// Turns a foreign capture, read from a path or from standard input, into a saved project or a
// plain list of its wires. RunImport parses the arguments into a Request, then picks a reader by
// the leading bytes: ImportSession for a zip, ImportDump for anything else. Each either lists the
// wires and stops, or fills a VcdCapture for Finish to load into a CLADoc and write out. Bytes
// taken from the stream to make that choice can't be read twice, so they are passed on as the
// start of the session's buffer or through PrefixInput.
constexpr const char* kCommand = "import";
// This is 268435456 bytes. The refusal in ReadUpTo and the command's help both spell the figure
// out as 256 MB, so the three change together.
constexpr std::size_t kStdinMaxBytes = std::size_t{256} << 20;
// The array has five elements because of the terminating null. Code that needs the length of the
// signature uses sizeof minus one, which is 4.
constexpr char kZipMagic[] = "PK\x03\x04";

// An unset `rate` means the option was absent, which a session can make up for and a dump can't.
// `out` stays empty when listing, and `start` is used by ImportSession alone.
struct Request {
    std::string in, out;
    std::optional<int> rate;
    uint64_t start = 0;
    std::vector<std::string> wires;
    bool list = false;
};

// Fills `r`; a usage error's status, or -1 when the arguments are good.
int ParseRequest(const std::vector<std::string>& args, Request& r) {
    cli::ParsedArgs parsed;
    std::string error;
    if (!cli::ParseArgs(args, {{"rate", true}, {"wires", true}, {"start", true}, {"list", false}}, parsed,
                        error))
        return cli::UsageError(kCommand, error);
    // Read before the operands are counted, because it decides whether one or two are required.
    r.list = parsed.Has("list");
    if (parsed.operands.size() != (r.list ? 1u : 2u))
        return cli::UsageError(kCommand, r.list ? "--list takes IN only" : "give IN and OUT.kvx");
    r.in = parsed.operands[0];
    if (!r.list) r.out = parsed.operands[1];
    // When listing, `out` is still empty here, so this test passes.
    if (r.out == "-")
        return cli::UsageError(kCommand, "a project is written to a file, not to standard output");
    if (parsed.Has("rate")) {
        // The value later subscripts the document's table of sample periods with no further check,
        // so an unknown rate has to be refused here.
        r.rate = cli::RateNamed(parsed.Value("rate"));
        if (!r.rate)
            return cli::UsageError(kCommand,
                                   cli::Refusal("--rate", "a rate text such as \"800 KS/s\" or an index 0-17",
                                                parsed.Value("rate")));
    }
    if (parsed.Has("start")) {
        // The upper bound is that of a signed 64-bit number and the lower is zero, so the cast to
        // unsigned below can't change the value.
        const auto start = cli::IntegerIn(parsed.Value("start"), 0, INT64_MAX);
        if (!start)
            return cli::UsageError(kCommand,
                                   cli::Refusal("--start", "a sample number", parsed.Value("start")));
        r.start = static_cast<uint64_t>(*start);
    }
    if (parsed.Has("wires")) r.wires = SplitWireList(parsed.Value("wires"));
    return -1;
}

// Bytes already read, then the rest of the input.
class PrefixInput : public VcdInput {
  public:
    // Keeps a reference to the other input, which must outlive this object. RunImport declares the
    // file first for that reason.
    PrefixInput(std::string head, VcdInput& r) : prefix(std::move(head)), rest(r) {}
    // A call hands out either prefix bytes or bytes of the rest, not both. With a 4-byte prefix
    // and a 65536-byte request the first call returns 4 and the next goes to `rest`, so callers
    // must accept short reads.
    long Read(char* data, std::size_t size) override {
        if (prefix.empty()) return rest.Read(data, size);
        const std::size_t n = std::min(size, prefix.size());
        std::memcpy(data, prefix.data(), n);
        // Drops only what was handed out. A caller asking for one byte at a time gets a 4-byte
        // prefix over four calls.
        prefix.erase(0, n);
        return static_cast<long>(n);
    }

  private:
    std::string prefix;
    VcdInput& rest;
};

// Up to `limit` bytes of the input, appended to `bytes`; false on a read error or beyond it.
bool ReadUpTo(VcdInput& in, std::size_t limit, std::string& bytes, std::string& error) {
    char block[65536];
    long n = 0;
    while ((n = in.Read(block, sizeof block)) > 0) {
        // Tested before appending, so `bytes` doesn't grow past the limit. What the caller had
        // already put in it counts too, and a total of exactly `limit` is accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            error = "can't be read: a session on standard input is read whole, up to 256 MB";
            return false;
        }
        bytes.append(block, static_cast<std::size_t>(n));
    }
    // The loop ends on zero at the end of the input or on a negative count after a failure; only
    // the first is success.
    if (n < 0) error = "can't be read";
    return n == 0;
}

// An unreadable path yields false and its error text is dropped. RunImport then opens the same
// path as a dump and reports the failure from there. The size test makes a shorter file fail
// instead of matching on a partial signature.
bool LooksLikeZip(const std::string& path) {
    std::string head;
    std::string error;
    return shell::ReadRegularFile(path, 3, head, error) && head.size() == 4 &&
           std::equal(head.begin(), head.end(), kZipMagic);
}

void PrintWires(const std::vector<ForeignWire>& wires) {
    for (const ForeignWire& w : wires) std::printf("%s\n", w.path.c_str());
}

// The common tail of both importers. `rate` must be the index whose sample period the capture was
// read with, since the document is loaded with the two together.
int Finish(CLADoc& doc, const Request& r, const VcdCapture& capture, int rate) {
    // Printed before the write, so the reader's remarks appear even when saving fails.
    for (const std::string& n : capture.notes)
        std::fprintf(stderr, "korvix-cli: %s: %s\n", r.in.c_str(), n.c_str());
    LoadVcdCapture(doc, capture, rate);
    std::string message;
    ProjectChanges changes;
    if (!WriteProject(doc, r.out, &message, &changes)) {
        std::fprintf(stderr, "korvix-cli: %s: %s\n", r.out.c_str(), message.c_str());
        return cli::kExitFile;
    }
    for (const std::string& c : changes)
        std::fprintf(stderr, "korvix-cli: %s: %s\n", r.out.c_str(), c.c_str());
    return cli::kExitOk;
}

// With `bytes` null the session is opened from the path. Otherwise it is opened from that buffer,
// and `r.in` serves only to name the input in messages.
int ImportSession(const Request& r, const std::string* bytes) {
    SigrokSession session;
    std::string error;
    if (!(bytes ? session.OpenBytes(*bytes, error) : session.OpenFile(r.in, error)))
        return cli::FileError(r.in, error);
    if (r.list) {
        PrintWires(session.Wires());
        return cli::kExitOk;
    }
    CLADoc doc;
    // An explicit --rate wins, then the table entry nearest to the session's own rate. -1 marks a
    // session that gives no positive rate.
    const int rate = r.rate                       ? *r.rate
                     : session.SampleRate() > 0.0 ? NearestRateIndex(doc, session.SampleRate())
                                                  : -1;
    if (rate < 0) return cli::UsageError(kCommand, "the session names no sample rate: give --rate");
    VcdCapture capture;
    if (!session.Read({doc.hardware.samplePeriods[static_cast<std::size_t>(rate)], r.start, r.wires}, capture,
                      error))
        return cli::FileError(r.in, error);
    // Said only when the rate was chosen here, because it may differ from the one the session was
    // recorded at.
    if (!r.rate)
        std::fprintf(stderr, "korvix-cli: %s: sampled at %s, the rate nearest to the session's\n",
                     r.in.c_str(), doc.hardware.rateNames[static_cast<std::size_t>(rate)].c_str());
    return Finish(doc, r, capture, rate);
}

int ImportDump(const Request& r, VcdInput& in) {
    if (r.list) {
        std::vector<ForeignWire> wires;
        std::string error;
        if (!ListVcdWires(in, wires, error)) return cli::FileError(r.in, error);
        PrintWires(wires);
        return cli::kExitOk;
    }
    // Comes after the listing branch, since listing wires needs no sample rate.
    if (!r.rate) return cli::UsageError(kCommand, "a value change dump needs --rate");
    CLADoc doc;
    VcdCapture vcd;
    std::string error;
    if (!ReadVcd(in, {doc.hardware.samplePeriods[static_cast<std::size_t>(*r.rate)], r.wires}, vcd, error))
        return cli::FileError(r.in, error);
    return Finish(doc, r, vcd, *r.rate);
}

int RunImport(const std::vector<std::string>& args) {
    Request r;
    // Zero or more is a finished exit status; -1 means carry on.
    if (const int status = ParseRequest(args, r); status >= 0) return status;
    // A named file can be looked at and then opened again by the session. Standard input can't, so
    // it takes the longer way below.
    if (r.in != "-" && LooksLikeZip(r.in)) return ImportSession(r, nullptr);
    VcdFileInput file;
    std::string error;
    if (!file.Open(r.in, error)) return cli::FileError(r.in == "-" ? "standard input" : r.in, error);
    // Standard input: its first bytes tell a session (a zip) from a dump, plain or gzip.
    std::string head(sizeof kZipMagic - 1, '\0');
    const long n = file.Read(head.data(), head.size());
    // An empty input or a failed read leaves `head` empty, and PrefixInput then forwards straight
    // to the file, so ImportDump meets the same condition on its own read.
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (head == kZipMagic) {
        // `head` already holds the signature and the rest is appended to it, so the buffer is the
        // complete zip from its first byte.
        if (!ReadUpTo(file, kStdinMaxBytes, head, error)) return cli::FileError(r.in, error);
        return ImportSession(r, &head);
    }
    PrefixInput in(head, file);
    return ImportDump(r, in);
}

}  // namespace

KORVIX_CLI_COMMAND(
    command_import, "import", "read a VCD file or a sigrok session into a new project",
    "usage: korvix-cli import IN.vcd|IN.vcd.gz|IN.sr|- OUT.kvx [--rate RATE] [--wires NAME,...]\n"
    "                                        [--start SAMPLE]\n"
    "       korvix-cli import IN --list\n"
    "\n"
    "Reads a value change dump (IEEE 1364 VCD) or a sigrok session file (.sr, as\n"
    "sigrok-cli and PulseView save them) and writes a new project holding 2048\n"
    "samples at the sample rate RATE: a rate text of the Sample Rate list\n"
    "(\"800 KS/s\") or its index 0-17 (0 is \"500 MS/s\", 10 \"800 KS/s\"). Sample k\n"
    "takes each wire's last value at or before the first time + k sample periods.\n"
    "\"-\" reads standard input. The kind of file is told by its first bytes; a\n"
    "dump may be gzip-compressed. A dump is read as it streams, up to its 2048th\n"
    "sample, so its length does not matter; a session on standard input is read\n"
    "whole, up to 256 MB.\n"
    "\n"
    "Up to 34 one-bit wires (VCD) or logic probes (.sr) are taken: all of them\n"
    "when there are at most 34, else those named by --wires, in that order. A wire\n"
    "is named by its name or, where names repeat in other scopes, by its scope\n"
    "path (\"tb.dut.clk\"); --list prints every wire's path. A bit written apart\n"
    "from its name (\"d [0]\") keeps its index (\"d[0]\"). A wire named like a\n"
    "signal (ACLK, BCLK, A0-A15, B0-B15, any case) takes that signal, the others\n"
    "the free signals in list order; each signal is named after its wire.\n"
    "\n"
    "VCD: --rate is needed. x and z read as 0; reals are skipped. A vector's bits\n"
    "are wires of their own named by its range (\"c[3]\" ... \"c[0]\" of \"c [3:0]\",\n"
    "vectors up to 64 bits), taken only when --wires names them.\n"
    ".sr: without --rate the rate nearest to the session's is taken; --start\n"
    "SAMPLE (default 0) is the session's sample that becomes sample 0. Analog\n"
    "channels are skipped; past the session's end its last value is held.\n"
    "Each such reading is noted on standard error.\n"
    "\n"
    "Exit status: 0 written; 1 IN can't be read (\"korvix-cli: IN: reason\" on\n"
    "standard error: a malformed file, no one-bit wire, more than 34 without\n"
    "--wires) or OUT not written; 2 wrong arguments.\n",
    RunImport);
