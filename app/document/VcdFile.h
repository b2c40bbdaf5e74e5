// SPDX-License-Identifier: GPL-3.0-or-later
// Value change dump files (IEEE 1364 VCD): a capture written for waveform viewers and
// decoder suites, and one-bit wires read back into a capture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/CaptureBuffer.h"
#include "base/ExportFile.h"
#include "base/SignalTable.h"
#include "document/WireChoice.h"

class SignalTable;
class DisplayList;

// What a dump is made from. A sample period of 0 or less means an external clock: samples
// are counted, one time unit each.
struct VcdSource {
    CaptureBuffer capture;  // a copy: a capture published meanwhile never mixes in
    const SignalTable* signals = nullptr;
    const DisplayList* rows = nullptr;
    double samplePeriod = 0.0;  // seconds
    // Also one vector per bus row. Off by default: libsigrok (and so PulseView and sigrok-cli)
    // reads one-bit wires only and drops the whole dump at its first vector.
    bool vectors = false;
};

// The time unit of a dump: the largest of 1/10/100 fs … s in which the sample period is a
// whole number; the text as written after $timescale ("10 ns").
struct VcdTimescale {
    int64_t unitFs = 1000000;  // femtoseconds per time unit
    int64_t ticksPerSample = 1;
    std::string text = "1 ns";
};
VcdTimescale ChooseVcdTimescale(double samplePeriod);

// One wire per signal (named by its signal name, blanks as '_'), with `vectors` one vector
// per bus row of the display list, then only the changes, run by run: a compressed capture costs its runs,
// not its samples. The dump ends with the time of the sample after the last.
void WriteVcd(ExportSink& sink, const VcdSource& source);
// Through a temporary file beside path; on failure `error` holds the reason.
bool ExportVcd(const std::string& path, const VcdSource& source, std::string& error);

// A dump read into a plain capture of 2048 samples.
struct VcdCapture {
    std::array<uint64_t, kCaptureWords> words{};
    std::vector<std::pair<int, std::string>> names;  // (signal index, wire name)
    std::vector<std::string> notes;                  // what was read differently from the file
};

// Where a dump is read from, a block at a time: the reader stops once its 2048 samples are
// filled, so its memory is bounded by the capture and the header, never by the file.
class VcdInput {
  public:
    virtual ~VcdInput() = default;
    // Up to `size` bytes; 0 at the end, below 0 on a read error.
    virtual long Read(char* data, std::size_t size) = 0;
};

class VcdTextInput : public VcdInput {
  public:
    explicit VcdTextInput(std::string_view t) : text(t) {}
    long Read(char* data, std::size_t size) override;

  private:
    std::string_view text;
};

// A file or standard input ("-"), plain or gzip-compressed (zlib tells them apart).
class VcdFileInput : public VcdInput {
  public:
    VcdFileInput() = default;
    VcdFileInput(const VcdFileInput&) = delete;
    VcdFileInput& operator=(const VcdFileInput&) = delete;
    ~VcdFileInput() override;
    bool Open(const std::string& path, std::string& error);
    long Read(char* data, std::size_t size) override;

  private:
    void* file = nullptr;  // gzFile
};

// The header's bounds: declarations and tokens beyond them are refused, not allocated.
constexpr std::size_t kVcdMaxVariables = std::size_t{1} << 18;
constexpr std::size_t kVcdMaxToken = std::size_t{64} << 10;

struct VcdImport {
    double samplePeriod = 0.0;
    std::vector<std::string> wires;  // by name or scope path; none: every one-bit wire (34 at most)
};

// The one-bit wires a dump declares, with their scope paths ("tb.dut.d[0]"); a bit index
// written apart ("d [0]") joins its name.
bool ListVcdWires(VcdInput& in, std::vector<ForeignWire>& wires, std::string& error);

// Reads the chosen one-bit wires of a dump: each takes a signal as PlaceWires says and is
// named as WireLabels says. Sample k is the last value at or before time origin + k ×
// samplePeriod, the origin being the dump's first time. x and z read as 0, wider vectors and
// reals are skipped, each with a note. False with `error` set for a malformed file, no one-bit
// wire, more than 34 of them and none chosen, a wire chosen that it lacks, or a sample period
// the file's time unit cannot step.
bool ReadVcd(VcdInput& in, const VcdImport& how, VcdCapture& out, std::string& error);
// The same over a dump in memory, every one-bit wire taken.
bool ReadVcd(std::string_view text, double samplePeriod, VcdCapture& out, std::string& error);
