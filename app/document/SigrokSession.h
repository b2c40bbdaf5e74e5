// SPDX-License-Identifier: GPL-3.0-or-later
// sigrok session files (.sr), as sigrok-cli and PulseView save them: a zip holding
// "version" (1 or 2), "metadata" (the device's probes, sample rate and unit size) and the
// logic samples, little-endian, unitsize bytes each, in "logic-1" (version 1) or the chunks
// "logic-1-1", "logic-1-2", ... (version 2).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/VcdFile.h"
#include "document/WireChoice.h"

struct zip;

constexpr std::size_t kSigrokMaxMetadataBytes = std::size_t{1} << 20;
constexpr int kSigrokMaxUnitSize = 8;  // 64 logic probes
// A compressed capture is written sample by sample, up to this many samples (40 MiB of
// 34-probe samples before the zip's deflate); a longer one is refused with its size.
constexpr uint64_t kSigrokMaxExportSamples = uint64_t{1} << 23;

// What to take from a session: the sample period of the new capture, the session's sample
// that becomes sample 0, the probes by name (none: every probe, when there are at most 34).
struct SigrokImport {
    double samplePeriod = 0.0;
    uint64_t start = 0;
    std::vector<std::string> wires;
};

class SigrokSession {
  public:
    SigrokSession() = default;
    SigrokSession(const SigrokSession&) = delete;
    SigrokSession& operator=(const SigrokSession&) = delete;
    ~SigrokSession();

    // Opens the zip and reads its metadata; false with `error` set when it is no session.
    bool OpenFile(const std::string& path, std::string& error);
    // The same over bytes in memory, which must outlive this object.
    bool OpenBytes(std::string_view bytes, std::string& error);

    double SampleRate() const { return sampleRate_; }  // Hz; 0 when the file names none
    const std::vector<ForeignWire>& Wires() const { return wires_; }
    // The session's logic samples, from the sizes its zip states for the sample entries.
    uint64_t SampleCount() const;

    // Sample k of the new capture is the session's last sample at or before the time of
    // sample `start` + k sample periods; past the session's end its last value is held.
    bool Read(const SigrokImport& how, VcdCapture& out, std::string& error);

  private:
    bool ReadMetadata(std::string& error);
    bool ReadEntry(const std::string& name, std::size_t limit, std::string& text, std::string& error);
    void Close();

    struct zip* archive_ = nullptr;
    int version_ = 2;
    std::string captureFile_ = "logic-1";
    int unitSize_ = 1;
    double sampleRate_ = 0.0;
    std::vector<ForeignWire> wires_;
    std::vector<int> bits_;  // the sample bit of each wire
    std::vector<std::string> notes_;
};

// A session of the capture's 34 signals under their names, in the list order, at the rate of `samplePeriod`
// (no rate with an external clock). False with `error` set when a compressed capture expands
// to more than kSigrokMaxExportSamples, or the zip cannot be made.
bool WriteSigrokSession(ExportSink& sink, const VcdSource& source, std::string& error);
// Through a temporary file beside path.
bool ExportSigrokSession(const std::string& path, const VcdSource& source, std::string& error);
