// SPDX-License-Identifier: GPL-3.0-or-later
// sigrok session files: the metadata read as the key=value lines of its [device 1] section,
// the samples streamed chunk by chunk; written as one zip built in memory.
#include "document/SigrokSession.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "base/ExportFile.h"
#include "base/InputFile.h"
#include "base/NumberText.h"
#include "document/ZipLibrary.h"

namespace {

// Converts between sigrok session zips and the capture's words. Opening a session stores the zip
// handle in archive_, and ReadMetadata then fills the unit size, wires and bit positions that
// SampleCount and Read depend on, so opening must succeed first. Read turns the entry bytes into
// samples, moves the chosen probe bits to their signal positions and lets a Resampler pick the
// sample for each capture word. Writing goes the other way: runs are expanded into chunks, zipped
// in memory and copied to a sink. Both directions call LoadZip before using Zip().
constexpr const char* kVersionEntry = "version";
constexpr const char* kMetadataEntry = "metadata";
constexpr std::size_t kVersionBytes = 16;
constexpr std::size_t kReadBlock = 64 * 1024;
constexpr uint64_t kChunkSamples = uint64_t{1} << 20;
constexpr int kByteBits = 8;
constexpr double kIndexSlack = 1e-9;
constexpr int kSignificantDigits = 6;
constexpr double kNoise = 1e-6;

std::string Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Leaves v untouched when the text is not a whole number, so callers can keep a default or put in
// a marker of their own.
bool WholeNumber(const std::string& s, long long& v) {
    const auto n = shell::ParseWholeNumber(s);
    if (n) v = *n;
    return n.has_value();
}

// "200 kHz", "1.5 MHz", "781250": hertz; 0 when it is none of these.
double ParseSampleRate(const std::string& text) {
    double v = 0.0;
    const char* end = text.data() + text.size();
    // from_chars does not skip leading blanks, so the caller passes trimmed text. For "200 kHz" it
    // reads 200 and stops at " kHz"; trimming and cutting "Hz" leaves "k", which gives 200000.
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || !std::isfinite(v) || v <= 0.0) return 0.0;
    std::string unit = Trim(std::string_view(r.ptr, static_cast<std::size_t>(end - r.ptr)));
    if (unit.size() >= 2 && (unit.compare(unit.size() - 2, 2, "Hz") == 0)) unit.resize(unit.size() - 2);
    if (unit.empty()) return v;
    if (unit == "k" || unit == "K") return v * 1e3;
    if (unit == "M") return v * 1e6;
    if (unit == "G") return v * 1e9;
    return 0.0;
}

// The rate list's periods are floats: 1.28 µs × 781250 Hz must step by 1, not 0.99999997.
double WithoutFloatNoise(double v) {
    // Rounds to six significant digits but accepts the result only within one part in a million.
    // 0.99999997 has scale 1e-6 and becomes 1; 1.2345678 would become 1.23457, which is too far
    // off, so it stays as it is. v must be above zero for the logarithm.
    const double scale = std::pow(10.0, std::floor(std::log10(v)) + 1 - kSignificantDigits);
    const double r = std::round(v / scale) * scale;
    return std::fabs(r - v) <= v * kNoise ? r : v;
}

std::string ZipMessage(zip_error_t* e) {
    return Zip().zip_error_strerror(e);
}

}  // namespace

SigrokSession::~SigrokSession() {
    Close();
}

void SigrokSession::Close() {
    // The archive is only read from, so it is discarded, which frees it without writing anything
    // back.
    if (archive_) Zip().zip_discard(archive_);
    archive_ = nullptr;
}

bool SigrokSession::OpenFile(const std::string& path, std::string& error) {
    Close();
    if (!LoadZip(error)) {
        error = "This sigrok session file can't be read: " + error;
        return false;
    }
    int code = 0;
    // Only a regular file: a FIFO or a device named as the session would hold the program.
    std::string why;
    const int fd = shell::OpenRegularFile(path, why);
    if (fd < 0) {
        error = "This sigrok session file can't be read: " + why;
        return false;
    }
    archive_ = Zip().zip_fdopen(fd, 0, &code);  // read-only, and the archive owns fd from here
    // A failed zip_fdopen leaves the descriptor with the caller, so it is closed here; after a
    // success closing it would pull it from under the archive.
    if (!archive_) ::close(fd);
    if (!archive_) {
        zip_error_t e;
        // zip_fdopen reports a bare code, which has to be wrapped in a zip_error_t to get its
        // text. The text is copied into the message before zip_error_fini releases it.
        Zip().zip_error_init_with_code(&e, code);
        error = "This sigrok session file can't be read: " + ZipMessage(&e);
        Zip().zip_error_fini(&e);
        return false;
    }
    return ReadMetadata(error);
}

bool SigrokSession::OpenBytes(std::string_view bytes, std::string& error) {
    Close();
    if (!LoadZip(error)) {
        error = "This sigrok session file can't be read: " + error;
        return false;
    }
    zip_error_t e;
    Zip().zip_error_init(&e);
    // The 0 tells libzip not to free the buffer. It reads straight from the caller's bytes, hence
    // the lifetime rule on this method.
    zip_source_t* source = Zip().zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
    if (source) archive_ = Zip().zip_open_from_source(source, ZIP_RDONLY, &e);
    if (!archive_) {
        // The archive takes over the source only when the open succeeds, so after a failure it is
        // still ours to free.
        if (source) Zip().zip_source_free(source);
        error = "This sigrok session file can't be read: " + ZipMessage(&e);
        Zip().zip_error_fini(&e);
        return false;
    }
    Zip().zip_error_fini(&e);
    return ReadMetadata(error);
}

bool SigrokSession::ReadEntry(const std::string& name, std::size_t limit, std::string& text,
                              std::string& error) {
    text.clear();
    zip_file_t* file = Zip().zip_fopen(archive_, name.c_str(), 0);
    if (!file) {
        error = "This sigrok session file can't be read: it has no " + name;
        return false;
    }
    char block[4096];
    zip_int64_t n = 0;
    while ((n = Zip().zip_fread(file, block, sizeof block)) > 0) {
        // Tested before appending, on the bytes really unpacked and not on a size the zip states,
        // so text never grows past the limit. With the version entry's limit of 16, 16 bytes pass
        // and 17 are refused.
        if (text.size() + static_cast<std::size_t>(n) > limit) {
            Zip().zip_fclose(file);
            error = "This sigrok session file can't be read: its " + name + " is larger than " +
                    std::to_string(limit) + " bytes";
            return false;
        }
        text.append(block, static_cast<std::size_t>(n));
    }
    Zip().zip_fclose(file);
    // The loop ends on 0 at the entry's end and on a negative count for a read error; only here
    // are the two told apart.
    if (n < 0) {
        error = "This sigrok session file can't be read: its " + name + " is damaged";
        return false;
    }
    return true;
}

bool SigrokSession::ReadMetadata(std::string& error) {
    wires_.clear();
    bits_.clear();
    notes_.clear();
    std::string text;
    if (!ReadEntry(kVersionEntry, kVersionBytes, text, error)) return false;
    long long version = 0;
    if (!WholeNumber(Trim(text), version) || (version != 1 && version != 2)) {
        error = "This sigrok session file can't be read: its version \"" +
                Trim(text).substr(0, kVersionBytes) + "\" is not 1 or 2";
        return false;
    }
    version_ = static_cast<int>(version);
    if (!ReadEntry(kMetadataEntry, kSigrokMaxMetadataBytes, text, error)) return false;

    // The first device's section; libsigrok writes one.
    bool inDevice = false, seenDevice = false;
    // Negative probe counts mark failure: -1 when the line is missing, -2 when it is unreadable,
    // and both are refused below. A missing unit size means 1, while an unreadable one becomes -1
    // and fails the range check.
    long long probes = -1, unitSize = 1;
    // Probe lines are collected first and checked after the loop, because the probe count and unit
    // size may come later in the section.
    std::vector<std::pair<long long, std::string>> named;
    std::size_t at = 0;
    // Using <= lets text that ends in a newline, or is empty, give one last empty line, which is
    // skipped. Without a final newline, at ends up one past the size and the loop stops.
    while (at <= text.size()) {
        std::size_t eol = text.find('\n', at);
        if (eol == std::string::npos) eol = text.size();
        const std::string line = Trim(std::string_view(text).substr(at, eol - at));
        at = eol + 1;
        if (!line.empty() && line.front() == '[') {
            // The next section heading of whatever kind ends the device's section, so keys of a
            // second device cannot overwrite these.
            if (inDevice) break;
            inDevice = line.rfind("[device ", 0) == 0;
            seenDevice = seenDevice || inDevice;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inDevice || eq == std::string::npos) continue;
        const std::string key = Trim(std::string_view(line).substr(0, eq));
        const std::string value = Trim(std::string_view(line).substr(eq + 1));
        long long n = 0;
        if (key == "capturefile") {
            captureFile_ = value;
        } else if (key == "samplerate") {
            sampleRate_ = ParseSampleRate(value);
            if (sampleRate_ <= 0.0) notes_.push_back("the sample rate \"" + value + "\" is not understood");
        } else if (key == "unitsize") {
            if (!WholeNumber(value, unitSize)) unitSize = -1;
        } else if (key == "total probes") {
            if (!WholeNumber(value, probes)) probes = -2;
        } else if (key == "total analog") {
            if (WholeNumber(value, n) && n > 0)
                notes_.push_back(std::to_string(n) +
                                 " analog channel(s) skipped, only logic probes are read");
        } else if (key.rfind("probe", 0) == 0 && WholeNumber(key.substr(5), n)) {
            named.emplace_back(n, value);
        }
    }
    if (!seenDevice) {
        error = "This sigrok session file can't be read: its metadata has no [device 1] section";
        return false;
    }
    if (unitSize < 1 || unitSize > kSigrokMaxUnitSize) {
        error = "This sigrok session file can't be read: its unit size is not 1-8 bytes (64 probes at most)";
        return false;
    }
    unitSize_ = static_cast<int>(unitSize);
    const long long bitCount = unitSize * kByteBits;
    // The unit size sets how many bits a sample has: 5 bytes hold 40, so 34 probes pass and 41 are
    // refused. Both negative markers fail here too.
    if (probes < 0 || probes > bitCount) {
        error =
            "This sigrok session file can't be read: its probe count is missing or more than its unit size "
            "holds";
        return false;
    }
    for (const auto& [number, name] : named) {
        // Numbers outside 1 to the probe count are dropped, and of repeated numbers the first line
        // wins. This keeps each shift in Read inside the sample.
        if (number < 1 || number > probes) continue;
        bool again = false;
        for (int b : bits_) again = again || b == number - 1;
        if (again) continue;
        wires_.push_back({name, name});
        // Pushed together with the wire, so one index serves both lists. Probe numbers start at 1
        // and bits at 0: a file naming only probe1 and probe3 gives wires 0 and 1 with bits 0 and
        // 2.
        bits_.push_back(static_cast<int>(number - 1));
    }
    if (wires_.empty()) {
        error = "This sigrok session file can't be read: it has no logic probe";
        return false;
    }
    return true;
}

uint64_t SigrokSession::SampleCount() const {
    if (!archive_) return 0;
    uint64_t bytes = 0;
    for (int chunk = 1; version_ == 2 || chunk == 1; ++chunk) {
        // Version 1 has a single entry under the bare name; version 2 numbers its chunks from 1,
        // and the first one not found ends the count.
        const std::string name = version_ == 1 ? captureFile_ : captureFile_ + "-" + std::to_string(chunk);
        zip_stat_t st;
        Zip().zip_stat_init(&st);
        if (Zip().zip_stat(archive_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) break;
        bytes += st.size;
    }
    // Divided after adding up all chunks, because Read lets a sample run across a chunk's end.
    // Left-over bytes do not count: 12 bytes at unit size 5 are 2 samples.
    return bytes / static_cast<uint64_t>(unitSize_);
}

namespace {

// Feeds the session's samples in order and fills the capture's words as their times come.
class Resampler {
  public:
    Resampler(uint64_t start, double step, VcdCapture& o) : first(start), sourcePerSample(step), out(o) {}
    // True while more samples are wanted.
    bool Take(uint64_t value) {
        // Kept for samples before the start as well, since Hold repeats the newest value whichever
        // one that was.
        last = value;
        while (filled < kCaptureWords && Target(filled) <= index) out.words[filled++] = value;
        // index is the number of samples taken so far and, during a call, the number of the
        // current one. From start 10, a step of 2.5 picks samples 10, 12 and 15, while a step of
        // 0.5 puts sample 10 into two words before moving on.
        ++index;
        return filled < kCaptureWords;
    }
    uint64_t Count() const { return index; }
    int Filled() const { return filled; }
    uint64_t Last() const { return last; }
    void Hold() {
        while (filled < kCaptureWords) out.words[filled++] = last;
    }

  private:
    uint64_t Target(int k) const {
        // The slack keeps a product that falls just short of a whole number from flooring one
        // sample too early: 2.9999999999 counts as 3.
        return first +
               static_cast<uint64_t>(std::floor(static_cast<double>(k) * sourcePerSample + kIndexSlack));
    }
    uint64_t first;
    double sourcePerSample;
    VcdCapture& out;
    uint64_t index = 0;
    uint64_t last = 0;
    int filled = 0;
};

}  // namespace

bool SigrokSession::Read(const SigrokImport& how, VcdCapture& out, std::string& error) {
    // Cleared at once and filled only by the move at the end, so a failed read leaves an empty
    // capture and not a partial one.
    out = VcdCapture{};
    std::vector<std::size_t> chosen;
    std::string why;
    if (!ChooseWires(wires_, how.wires, chosen, why)) {
        error = "This sigrok session file can't be read: " + why;
        return false;
    }
    const std::vector<int> signals = PlaceWires(wires_, chosen);
    const std::vector<std::string> labels = WireLabels(wires_, chosen);
    VcdCapture result;
    result.notes = notes_;
    double step = 1.0;
    // The step is the number of session samples per capture sample: a period of 5 ns at 100 MHz
    // gives 0.5. Both factors must be positive, otherwise the step stays 1.
    if (sampleRate_ > 0.0 && how.samplePeriod > 0.0)
        step = WithoutFloatNoise(how.samplePeriod * sampleRate_);
    else
        result.notes.push_back("the session names no sample rate: one of its samples per sample");

    Resampler resampler(how.start, step, result);
    std::vector<char> block(kReadBlock);
    // Declared outside the loops so that a sample split between two blocks or two chunks is
    // completed by the next bytes. At 5 bytes per sample, a 65536-byte block ends one byte into a
    // sample.
    std::vector<unsigned char> partial;
    bool wanted = true;
    for (int chunk = 1; wanted; ++chunk) {
        const std::string name = version_ == 1 ? captureFile_ : captureFile_ + "-" + std::to_string(chunk);
        if (version_ == 1 && chunk > 1) break;
        zip_file_t* file = Zip().zip_fopen(archive_, name.c_str(), 0);
        // A missing entry ends the samples without an error; when not even the first exists, the
        // count check below refuses the session.
        if (!file) break;
        zip_int64_t n = 0;
        while (wanted && (n = Zip().zip_fread(file, block.data(), block.size())) > 0) {
            for (zip_int64_t i = 0; i < n && wanted; ++i) {
                partial.push_back(static_cast<unsigned char>(block[static_cast<std::size_t>(i)]));
                if (partial.size() < static_cast<std::size_t>(unitSize_)) continue;
                uint64_t raw = 0;
                // The first byte is the lowest, so the value is built from the last byte down:
                // bytes 0x34, 0x12 give 0x1234.
                for (int b = unitSize_ - 1; b >= 0; --b)
                    raw = raw << kByteBits | partial[static_cast<std::size_t>(b)];
                partial.clear();
                uint64_t word = 0;
                // Moves each chosen probe from its bit in the session's sample to its signal's bit
                // in the capture word; signals has the same order as chosen.
                for (std::size_t w = 0; w < chosen.size(); ++w)
                    if ((raw >> bits_[chosen[w]]) & 1) word |= uint64_t{1} << signals[w];
                wanted = resampler.Take(word);
            }
        }
        Zip().zip_fclose(file);
        if (n < 0) {
            error = "This sigrok session file can't be read: its " + name + " is damaged";
            return false;
        }
    }
    // Needs at least one sample at the start position, so that word 0 has a value. Of 100 samples,
    // start 99 works and start 100 is refused.
    if (resampler.Count() == 0 || resampler.Count() <= how.start) {
        error = "This sigrok session file can't be read: it has " + std::to_string(resampler.Count()) +
                " samples, none from sample " + std::to_string(how.start);
        return false;
    }
    if (resampler.Filled() < kCaptureWords) {
        result.notes.push_back("the session ends after " + std::to_string(resampler.Count()) +
                               " samples: the last value is held to the capture's end");
        resampler.Hold();
    }
    for (std::size_t w = 0; w < chosen.size(); ++w) result.names.emplace_back(signals[w], labels[w]);
    out = std::move(result);
    return true;
}

// ---- writing ----

namespace {

// Rounds up to whole bytes: 34 signals give (34 + 7) / 8 = 5.
constexpr int kSigrokUnitSize = (kSignalCount + kByteBits - 1) / kByteBits;

// Names end at a line's end: control characters become '_', an empty name the default one.
std::string ProbeName(const std::string& name, int signal) {
    std::string r = name.empty() ? DefaultSignalName(signal) : name;
    for (char& c : r)
        if (static_cast<unsigned char>(c) < ' ') c = '_';
    return r;
}

// Covers the early returns, where the half-built archive must be dropped without being written.
struct ZipDeleter {
    void operator()(zip_t* z) const {
        if (z) Zip().zip_discard(z);
    }
};
struct SourceDeleter {
    void operator()(zip_source_t* s) const {
        if (s) Zip().zip_source_free(s);
    }
};

bool AddEntry(zip_t* archive, const std::string& name, const std::string& data, std::string& error) {
    zip_source_t* s = Zip().zip_source_buffer(archive, data.data(), data.size(), 0);
    // zip_file_add takes over the source only on success, so a failure frees it here. The data
    // itself is not copied and must stay unchanged until zip_close has read it.
    if (!s || Zip().zip_file_add(archive, name.c_str(), s, ZIP_FL_OVERWRITE) < 0) {
        if (s) Zip().zip_source_free(s);
        error = Zip().zip_strerror(archive);
        return false;
    }
    return true;
}

}  // namespace

bool WriteSigrokSession(ExportSink& sink, const VcdSource& source, std::string& error) {
    const CaptureBuffer& capture = source.capture;
    const uint64_t samples = static_cast<uint64_t>(capture.SampleCount());
    // Checked before expanding, because a few long runs can stand for a huge number of samples.
    if (samples > kSigrokMaxExportSamples) {
        error = "the capture expands to " + std::to_string(samples) + " samples, more than the " +
                std::to_string(kSigrokMaxExportSamples) + " a session file is written with";
        return false;
    }
    std::string metadata =
        "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\ntotal probes=" +
        std::to_string(kSignalCount) + "\n";
    if (source.samplePeriod > 0.0)
        metadata += "samplerate=" + std::to_string(std::llround(1.0 / source.samplePeriod)) + "\n";
    metadata += "total analog=0\n";
    // Probes in the list order (ACLK, A0 ... A15, BCLK, B0 ... B15), as the window and the
    // VCD export show them: probe p + 1 is sample bit p, the signal at list position p.
    for (int p = 0; p < kSignalCount; ++p) {
        const int s = DisplayToSignal(p);
        metadata +=
            "probe" + std::to_string(p + 1) + "=" + ProbeName(source.signals->GetSignalName(s), s) + "\n";
    }
    metadata += "unitsize=" + std::to_string(kSigrokUnitSize) + "\n";

    // Every chunk stays alive until the zip is closed, which reads them.
    std::vector<std::string> chunks;
    std::string chunk;
    for (int k = 0; k < capture.RunCount(); ++k) {
        const CaptureRun run = capture.RunAt(k);
        if (run.firstSample >= capture.SampleCount()) break;
        const uint64_t signals = capture.Word(run.position);
        uint64_t word = 0;
        // Must use the same order as the probe names above, or names and data would no longer
        // match. BCLK, at list position 17, goes to bit 17 and is named by probe18.
        for (int p = 0; p < kSignalCount; ++p) word |= ((signals >> DisplayToSignal(p)) & 1) << p;
        // Clips a run that reaches past the capture's end, so the samples written never exceed the
        // count checked above.
        const int64_t end = std::min(run.firstSample + run.length, capture.SampleCount());
        for (int64_t i = run.firstSample; i < end; ++i) {
            for (int b = 0; b < kSigrokUnitSize; ++b)
                chunk += static_cast<char>((word >> (b * kByteBits)) & 0xFF);
            // The threshold is a whole number of samples, 1048576 of 5 bytes each, so chunks
            // written here never split one.
            if (chunk.size() >= kChunkSamples * kSigrokUnitSize)
                chunks.push_back(std::move(chunk)), chunk.clear();
        }
    }
    // Adds the last, shorter chunk. An empty capture still gets one empty entry, while a capture
    // that fills its chunks exactly gets no extra one.
    if (!chunk.empty() || chunks.empty()) chunks.push_back(std::move(chunk));

    if (!LoadZip(error)) return false;
    zip_error_t e;
    Zip().zip_error_init(&e);
    std::unique_ptr<zip_source_t, SourceDeleter> memory(Zip().zip_source_buffer_create(nullptr, 0, 0, &e));
    std::unique_ptr<zip_t, ZipDeleter> archive;
    if (memory) archive.reset(Zip().zip_open_from_source(memory.get(), ZIP_TRUNCATE, &e));
    if (!archive) {
        error = ZipMessage(&e);
        Zip().zip_error_fini(&e);
        return false;
    }
    Zip().zip_error_fini(&e);
    Zip().zip_source_keep(memory.get());  // the archive's close would free it: its bytes are read after
    // A named string, because AddEntry hands libzip a pointer to its bytes; a temporary would be
    // gone before zip_close reads them.
    const std::string version = "2";
    bool ok = AddEntry(archive.get(), kVersionEntry, version, error) &&
              AddEntry(archive.get(), kMetadataEntry, metadata, error);
    for (std::size_t c = 0; ok && c < chunks.size(); ++c)
        ok = AddEntry(archive.get(), "logic-1-" + std::to_string(c + 1), chunks[c], error);
    if (!ok) return false;
    // Only now are the entries read and packed into the memory source. A failed close leaves the
    // archive allocated, so its error can be read and the deleter still has to discard it.
    if (Zip().zip_close(archive.get()) < 0) {
        error = Zip().zip_strerror(archive.get());
        return false;
    }
    (void)archive.release();  // the close freed it
    if (Zip().zip_source_open(memory.get()) < 0) {
        error = Zip().zip_error_strerror(Zip().zip_source_error(memory.get()));
        return false;
    }
    std::vector<char> block(kReadBlock);
    zip_int64_t n = 0;
    // A failed sink ends the copy but does not make the result false, so the caller has to learn
    // of it from the sink.
    while ((n = Zip().zip_source_read(memory.get(), block.data(), block.size())) > 0 && !sink.Failed())
        sink.Write(block.data(), static_cast<std::size_t>(n));
    Zip().zip_source_close(memory.get());
    if (n < 0) {
        error = Zip().zip_error_strerror(Zip().zip_source_error(memory.get()));
        return false;
    }
    return true;
}

bool ExportSigrokSession(const std::string& path, const VcdSource& source, std::string& error) {
    ExportFile file(path);
    if (!file.Open(error)) return false;
    if (!WriteSigrokSession(file, source, error)) {
        file.Discard();
        return false;
    }
    // Success depends on the commit too, not just on the zip having been built.
    return file.Commit(error);
}
