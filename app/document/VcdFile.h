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

constexpr std::size_t kVcdMaxBytes = std::size_t{256} << 20;
constexpr int kVcdMaxWires = kSignalCount;

// Reads the one-bit wires of a dump, in the order declared: a wire named like a signal
// ("A3", "aclk") takes that signal, the others take the free signals in list order
// (ACLK, A0 … A15, BCLK, B0 … B15). Sample k is the last value at or before time
// origin + k × samplePeriod, the origin being the dump's first time. x and z read as 0,
// wider vectors and reals are skipped, each with a note. False with `error` set for a
// malformed file, no one-bit wire, more than 34 of them, or a sample period the file's
// time unit cannot step.
bool ReadVcd(std::string_view text, double samplePeriod, VcdCapture& out, std::string& error);
