// SPDX-License-Identifier: GPL-3.0-or-later
// Value change dumps: the writer walks the capture's runs; the reader resamples one-bit wires.
#include "document/VcdFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "base/DisplayList.h"
#include "base/InputFile.h"
#include "base/NumberText.h"
#include "base/SignalTable.h"

namespace {

constexpr int64_t kFsPerPs = 1000;
constexpr int64_t kFsPerSecond = 1000000000000000;
constexpr double kPsPerSecond = 1e12;
constexpr int kSignificantDigits = 6;
constexpr double kTimeSlack = 1e-6;
constexpr int64_t kExternalUnitFs = 1000000;  // 1 ns per counted sample
constexpr const char* kUnitNames[] = {"fs", "ps", "ns", "us", "ms", "s"};
constexpr char kFirstCode = '!';
// The printable characters '!' to '~' serve as digits, 94 of them.
constexpr int kCodeRadix = '~' - '!' + 1;
constexpr std::size_t kFlushBytes = 64 * 1024;

// Periods are kept as floats of the rate list: six significant digits drop their noise.
double WithoutFloatNoise(double v) {
    // Zero, negative, infinite and NaN values have no usable logarithm and go back unchanged.
    if (!(v > 0.0) || !std::isfinite(v)) return v;
    const int digits = static_cast<int>(std::floor(std::log10(v))) + 1;
    // The scale is the weight of the sixth significant digit. For 9999.99994 there are 4 digits
    // before the point, so the scale is 0.01 and the rounded value 10000.
    const double scale = std::pow(10.0, digits - kSignificantDigits);
    const double r = std::round(v / scale) * scale;
    // Rounding is kept only where it moves the value by at most a millionth. 1234567 would become
    // 1234570, a shift of 3 against the 1.23 allowed, so it stays as it was.
    return std::fabs(r - v) <= v * kTimeSlack ? r : v;
}

// Writes n in base 94 with the lowest digit first: 0 gives "!", 93 gives "~", 94 gives "!"
// followed by a double quote. Different numbers give different codes; n must not be negative.
std::string IdentifierCode(int n) {
    std::string code;
    do {
        code += static_cast<char>(kFirstCode + n % kCodeRadix);
        n /= kCodeRadix;
    } while (n > 0);
    return code;
}

// VCD references end at white space: blanks become '_', an empty name the default one.
std::string Reference(const std::string& name, const std::string& fallback) {
    std::string r = name.empty() ? fallback : name;
    // Control characters are replaced along with blanks. The unsigned comparison keeps bytes above
    // 127, as in UTF-8 names, from counting as negative and being replaced too.
    for (char& c : r)
        if (static_cast<unsigned char>(c) <= ' ') c = '_';
    return r;
}

// What the change loop needs of a declared bus, kept so that the bus is not looked up again for
// every run.
struct Vector {
    std::string code;
    uint64_t mask = 0;
    int order = 0;
    int width = 0;
};

// Collects the dump's text and hands it to the sink in blocks. The destructor sends what is left,
// so the sink must outlive the writer, and the text is complete only once the writer is gone.
class DumpWriter {
  public:
    explicit DumpWriter(ExportSink& s) : sink(s) {}
    ~DumpWriter() { Flush(); }
    // Callers may hold this reference for the writer's whole life: Flush clears the string but
    // never replaces it.
    std::string& Out() { return out; }
    void Maybe() {
        if (out.size() >= kFlushBytes) Flush();
    }
    void Flush() {
        if (!out.empty()) sink.Write(out.data(), out.size());
        out.clear();
    }
    void Time(int64_t t) {
        out += '#';
        out += std::to_string(t);
        out += '\n';
    }
    void Scalar(bool high, const std::string& code) {
        out += high ? '1' : '0';
        out += code;
        out += '\n';
    }
    void Bits(uint64_t value, int width, const std::string& code) {
        out += 'b';
        // The highest bit comes first and leading zeros are written out: value 5 at width 4 gives
        // "b0101".
        for (int b = width - 1; b >= 0; --b) out += (value >> b) & 1 ? '1' : '0';
        out += ' ';
        out += code;
        out += '\n';
    }

  private:
    ExportSink& sink;
    std::string out;
};

}  // namespace

VcdTimescale ChooseVcdTimescale(double samplePeriod) {
    VcdTimescale t;
    // A period that is not positive and finite, or is longer than a second, gets the default of
    // one tick of 1 ns.
    if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod) || samplePeriod > 1.0) return t;
    const double ps = WithoutFloatNoise(samplePeriod * kPsPerSecond);
    // The period is rounded to whole picoseconds, at least one, and held in femtoseconds so that
    // the search below is exact integer arithmetic.
    const int64_t periodFs = std::max<int64_t>(1, std::llround(ps)) * kFsPerPs;
    int64_t unit = 1;
    int exponent = 0;
    // Takes the largest power of ten that divides the period. 2.5 ns is 2500000 fs, which gives
    // unit 100000, exponent 5 and 25 ticks per sample. The bound at one second keeps exponent / 3
    // inside kUnitNames.
    while (unit < kFsPerSecond && periodFs % (unit * 10) == 0) {
        unit *= 10;
        ++exponent;
    }
    t.unitFs = unit;
    t.ticksPerSample = periodFs / unit;
    // The exponent splits into a unit name and a factor: 5 is 3 + 2, so index 1 is "ps" and the
    // remainder 2 makes it "100 ps".
    const int mantissa = exponent % 3 == 0 ? 1 : exponent % 3 == 1 ? 10 : 100;
    t.text = std::to_string(mantissa) + " " + kUnitNames[exponent / 3];
    return t;
}

void WriteVcd(ExportSink& sink, const VcdSource& source) {
    const CaptureBuffer& capture = source.capture;
    const SignalTable& signals = *source.signals;
    const bool external = !(source.samplePeriod > 0.0);
    VcdTimescale scale = ChooseVcdTimescale(source.samplePeriod);
    if (external) scale = VcdTimescale{kExternalUnitFs, 1, "1 ns"};

    DumpWriter w(sink);
    // The header is appended straight to the writer's buffer, and the value changes later go into
    // the same string, which keeps them in order.
    std::string& out = w.Out();
    out += "$version Korvix $end\n$comment trigger sample ";
    out += std::to_string(capture.triggerSample);
    if (external) out += "; external clock: one time unit per counted sample";
    out += " $end\n$timescale " + scale.text + " $end\n$scope module capture $end\n";

    std::array<std::string, kSignalCount> codes;
    for (int p = 0; p < kSignalCount; ++p) {
        // Wires are declared in display order, but their codes come from the signal index, which
        // is how the change loop looks them up.
        const int s = DisplayToSignal(p);
        codes[s] = IdentifierCode(s);
        out += "$var wire 1 " + codes[s] + " " + Reference(signals.GetSignalName(s), DefaultSignalName(s)) +
               " $end\n";
    }
    std::vector<Vector> vectors;
    for (const DisplayItem& item : source.rows->items) {
        if (item.kind != kItemBus || !source.vectors) continue;
        const BusEntry* bus = signals.FindBus(item.id);
        const int width = bus ? CountSignals(bus->mask) : 0;
        // A row whose bus is gone, or whose bus has no signals, gets no declaration and therefore
        // no changes either.
        if (width == 0) continue;
        // Vector codes carry on after the last signal's code, so the two kinds can't collide.
        Vector v{IdentifierCode(kSignalCount + static_cast<int>(vectors.size())), bus->mask & kSignalBitsMask,
                 bus->order, width};
        out += "$var wire " + std::to_string(width) + " " + v.code + " " + Reference(bus->name, "bus") +
               " [" + std::to_string(width - 1) + ":0] $end\n";
        vectors.push_back(v);
    }
    out += "$upscope $end\n$enddefinitions $end\n";

    uint64_t previous = 0;
    for (int k = 0; k < capture.RunCount(); ++k) {
        const CaptureRun run = capture.RunAt(k);
        if (run.firstSample >= capture.SampleCount()) break;
        const uint64_t word = capture.Word(run.position) & kSignalBitsMask;
        // Runs may differ only in bits outside the signal mask, or not at all; these would leave a
        // time with no change under it, so they are passed over.
        if (k > 0 && word == previous) continue;
        w.Time(run.firstSample * scale.ticksPerSample);
        if (k == 0) out += "$dumpvars\n";
        // The first run counts every signal as changed, so that $dumpvars gives each wire and
        // vector a starting value. Later runs write just the bits that differ from the word
        // before.
        const uint64_t changed = k == 0 ? kSignalBitsMask : word ^ previous;
        for (int s = 0; s < kSignalCount; ++s)
            if ((changed >> s) & 1) w.Scalar((word >> s) & 1, codes[s]);
        for (const Vector& v : vectors) {
            // A vector is written again, in full, as soon as one of its signals changes.
            if (k > 0 && !(changed & v.mask)) continue;
            const uint64_t value = capture.BusValue(run.position, v.mask, v.order);
            w.Bits(value, v.width, v.code);
        }
        if (k == 0) out += "$end\n";
        previous = word;
        w.Maybe();
    }
    // Without this closing time the length of the last value would be lost, since times are
    // otherwise written only at changes.
    w.Time(capture.SampleCount() * scale.ticksPerSample);
}

bool ExportVcd(const std::string& path, const VcdSource& source, std::string& error) {
    ExportFile file(path);
    if (!file.Open(error)) return false;
    // WriteVcd's writer is destroyed before this returns, so its last block has reached the file
    // by the time Commit runs.
    WriteVcd(file, source);
    return file.Commit(error);
}

// ---- reading ----

long VcdTextInput::Read(char* data, std::size_t size) {
    const std::size_t n = std::min(size, text.size());
    std::memcpy(data, text.data(), n);
    // The view itself is shortened, so the next call goes on from here and a spent text returns 0.
    // The characters belong to the caller and must outlive this input.
    text.remove_prefix(n);
    return static_cast<long>(n);
}

VcdFileInput::~VcdFileInput() {
    // Closing the gzip stream also closes the descriptor it was opened on.
    if (file) gzclose(static_cast<gzFile>(file));
}

bool VcdFileInput::Open(const std::string& path, std::string& error) {
    // Standard input is read as it comes; a named file only when it is a regular one, so
    // that a FIFO or a device named as the capture never holds the program.
    std::string why;
    // Standard input is duplicated because the destructor closes the descriptor; the program's own
    // stays open.
    const int fd = path == "-" ? dup(STDIN_FILENO) : shell::OpenRegularFile(path, why);
    if (fd < 0) {
        // A directory may be reported through its errno text instead, and gets the same message.
        const bool notAFile = why == shell::kNotARegularFile || why == std::strerror(EISDIR);
        error = notAFile ? "can't be read: not a regular file" : "can't be opened: " + why;
        return false;
    }
    file = gzdopen(fd, "rb");
    if (!file) {
        // A failed gzdopen does not take over the descriptor, so it has to be closed here.
        close(fd);
        error = "can't be opened";
        return false;
    }
    return true;
}

long VcdFileInput::Read(char* data, std::size_t size) {
    // gzread takes an unsigned length and returns an int, hence the clamp. Its -1 on an error
    // passes through as the negative result that VcdInput promises.
    const int n =
        gzread(static_cast<gzFile>(file), data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    return n;
}

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// White-space separated tokens, read block by block.
class Tokens {
  public:
    explicit Tokens(VcdInput& i) : in(i) {}
    // False at the end or on a failure (then `failure` says which).
    bool Next(std::string_view& token) {
        // The view handed out points into token_, so it holds only until the next call. A caller
        // that reads on and still needs the token must copy it first.
        token_.clear();
        for (;;) {
            // At the end of the input a token already begun is still returned, so the last one
            // needs no white space after it; the call after that returns false.
            if (pos >= block.size() && !Fill()) break;
            const char c = block[pos];
            if (IsSpace(c)) {
                ++pos;
                if (!token_.empty()) break;
                continue;
            }
            // Checked before appending, so a token of exactly kVcdMaxToken bytes passes. The limit
            // keeps a file without white space from being gathered into memory whole.
            if (token_.size() >= kVcdMaxToken) {
                failure = "a token is longer than " + std::to_string(kVcdMaxToken) + " bytes";
                return false;
            }
            token_ += c;
            ++pos;
        }
        token = token_;
        return !token_.empty();
    }
    std::string failure;

  private:
    bool Fill() {
        block.resize(kReadBlock);
        const long n = in.Read(block.data(), block.size());
        if (n < 0) failure = "the file can't be read to its end";
        // The block shrinks to what was read, so its size marks the end of valid data; on an error
        // or at the end it is empty.
        block.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        pos = 0;
        return n > 0;
    }
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }
    VcdInput& in;
    std::string block;
    std::size_t pos = 0;
    std::string token_;
};

bool ParseInt(std::string_view s, int64_t& v) {
    const auto n = shell::ParseWholeNumber(s);
    // A negative number is stored in v although the result is false, so v counts only after
    // success.
    if (n) v = *n;
    return n && *n >= 0;
}

// "1ns", "10 ps", "100us": seconds per time unit.
bool ParseTimescale(const std::string& text, double& seconds) {
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    int64_t n = 0;
    if (!ParseInt(std::string_view(text).substr(0, i), n) || (n != 1 && n != 10 && n != 100)) return false;
    // Blanks are dropped, so a time scale reads the same whether number and unit were one word or
    // two.
    std::string unit;
    for (char c : text.substr(i))
        if (c != ' ') unit += c;
    static const std::pair<const char*, double> kUnits[] = {{"s", 1.0},   {"ms", 1e-3},  {"us", 1e-6},
                                                            {"ns", 1e-9}, {"ps", 1e-12}, {"fs", 1e-15}};
    for (const auto& [name, value] : kUnits)
        if (unit == name) {
            seconds = static_cast<double>(n) * value;
            return true;
        }
    return false;
}

// A bit index written apart from its name, as "[3]" (not a range "[7:0]").
bool IsBitIndex(std::string_view s) {
    if (s.size() < 3 || s.front() != '[' || s.back() != ']') return false;
    for (char c : s.substr(1, s.size() - 2))
        if (c < '0' || c > '9') return false;
    return true;
}

// Reads a dump in one forward pass: ReadHeader collects the variables, AssignSignals ties the
// chosen wires to signals, and ReadChanges replays the values into samples. The order is fixed, as
// each step uses what the one before stored. The import settings, capture and error string are
// held by reference and must outlive the reader.
class DumpReader {
    static constexpr int kSkipped = -1;
    static constexpr int64_t kMaxVectorBits = 64;
    struct Variable {
        int signal = kSkipped;                  // a one-bit wire's signal
        std::vector<std::pair<int, int>> bits;  // a vector's chosen bits: (digit from the right, signal)
        std::size_t note = SIZE_MAX;            // a vector's note, dropped when a bit is chosen
    };
    // Entry i belongs to wires[i]; AddWire appends to both lists together, and indexes from
    // ChooseWires are used on both.
    struct Source {
        std::size_t var;
        int digit;  // -1: the one-bit wire itself
    };

  public:
    DumpReader(VcdInput& in, const VcdImport& h, VcdCapture& o, std::string& e)
        : tokens(in), how(h), out(o), error(e) {}

    bool ReadHeader() {
        std::string_view t;
        bool haveScale = false;
        while (tokens.Next(t)) {
            std::vector<std::string> body;
            if (t.empty() || t[0] != '$') return Fail("text outside a $ section in the header");
            // Copied because Section reads further tokens, which overwrite the text behind t.
            const std::string keyword(t);
            // The body is read for every keyword, so sections not handled below are consumed and
            // ignored.
            if (!Section(body)) return Fail("a " + keyword + " section has no $end");
            if (keyword == "$enddefinitions") {
                if (!haveScale) unitSeconds = 1e-9;  // the default of many writers
                return true;
            }
            if (keyword == "$timescale") {
                std::string text;
                for (const auto& b : body) text += b + " ";
                while (!text.empty() && text.back() == ' ') text.pop_back();
                if (!ParseTimescale(text, unitSeconds))
                    return Fail("the time scale \"" + text + "\" is unknown");
                haveScale = true;
            } else if (keyword == "$scope") {
                // Of "module tb" the second word is the name. An empty section still pushes an
                // entry, so that its $upscope removes that one and not the enclosing scope.
                scopes.push_back(body.size() >= 2 ? body[1] : body.empty() ? "" : body[0]);
            } else if (keyword == "$upscope") {
                if (!scopes.empty()) scopes.pop_back();
            } else if (keyword == "$var") {
                if (!Var(body)) return false;
            }
        }
        return Fail(tokens.failure.empty() ? "the header has no $enddefinitions" : tokens.failure);
    }

    const std::vector<ForeignWire>& Wires() const { return wires; }

    bool Read() {
        if (!ReadHeader() || !AssignSignals()) return false;
        return ReadChanges();
    }

  private:
    bool Fail(const std::string& why) {
        error = "This VCD file can't be read: " + why;
        return false;
    }

    bool Section(std::vector<std::string>& body) {
        std::string_view t;
        while (tokens.Next(t)) {
            if (t == "$end") return true;
            // Words past the limit are dropped but still read, so a long comment costs no memory
            // and its $end is still found.
            if (body.size() < kMaxSectionWords) body.emplace_back(t);
        }
        return false;
    }

    // "[7:0]": the first and last bit index of a vector.
    static bool ParseRange(std::string_view s, int64_t& first, int64_t& last) {
        const std::size_t colon = s.find(':');
        // Five characters, as in "[7:0]", are the shortest range there can be.
        if (s.size() < 5 || s.front() != '[' || s.back() != ']' || colon == std::string_view::npos)
            return false;
        return ParseInt(s.substr(1, colon - 1), first) &&
               ParseInt(s.substr(colon + 1, s.size() - colon - 2), last);
    }

    bool AddWire(const std::string& name, std::size_t var, int digit) {
        // Each bit of a vector counts as a wire here, so a 32-bit vector uses up 32 of the limit.
        if (wires.size() >= kVcdMaxVariables)
            return Fail("it declares more than " + std::to_string(kVcdMaxVariables) +
                        " wires and vector bits");
        std::string path;
        for (const std::string& s : scopes) path += s + ".";
        wires.push_back({path + name, name, digit >= 0});
        sources.push_back({var, digit});
        return true;
    }

    bool Var(const std::vector<std::string>& body) {
        if (body.size() < 4) return Fail("a $var has too few fields");
        int64_t size = 0;
        if (!ParseInt(body[1], size) || size < 1) return Fail("a $var has no valid size");
        const std::string& code = body[2];
        std::string name = body[3];
        if (body.size() >= 5 && IsBitIndex(body[4])) name += body[4];
        // The first declaration of a code wins: the alias gets no entry of its own and can't be
        // chosen by its name.
        if (declared.count(code)) return true;  // an alias of a wire already declared
        if (declared.size() >= kVcdMaxVariables)
            return Fail("it declares more than " + std::to_string(kVcdMaxVariables) + " variables");
        // Skipped variables are registered as well, because their changes still occur in the dump
        // and Find refuses identifiers it does not know.
        declared[code] = vars.size();
        vars.emplace_back();
        const std::size_t var = vars.size() - 1;
        if (body[0] == "real" || body[0] == "realtime") {
            out.notes.push_back("real variable " + name + " skipped");
        } else if (size == 1) {
            return AddWire(name, var, -1);
        } else {
            // The note's position is remembered so that AssignSignals can drop it if one of the
            // bits is chosen.
            vars[var].note = out.notes.size();
            out.notes.push_back(
                name + " is " + std::to_string(size) +
                " bits wide: skipped, only one-bit wires are read (or its bits chosen by name)");
            // A wider vector keeps its note, but its bits are not offered as wires.
            if (size > kMaxVectorBits) return true;
            // Its bits, by their indexes: the last digit of a value is the range's last bit.
            int64_t first = size - 1, last = 0;
            if (body.size() >= 5 &&
                (!ParseRange(body[4], first, last) || std::llabs(first - last) + 1 != size)) {
                // ParseRange may have stored one or both numbers before the range was rejected, so
                // both are set back to size-1 down to 0.
                first = size - 1;
                last = 0;
            }
            for (int64_t k = 0; k < size; ++k) {
                // The index follows the declared direction while the digit counts from the right.
                // With "[0:3]", k = 0 is index 0 at digit 3, the leftmost; with "[3:0]" it is
                // index 3 at digit 3.
                const int64_t index = first >= last ? first - k : first + k;
                if (!AddWire(name + "[" + std::to_string(index) + "]", var, static_cast<int>(size - 1 - k)))
                    return false;
            }
        }
        return true;
    }

    bool AssignSignals() {
        std::vector<std::size_t> chosen;
        std::string why;
        if (!ChooseWires(wires, how.wires, chosen, why)) return Fail(why);
        if (chosen.empty()) return Fail("it has no one-bit wire");
        const std::vector<int> signals = PlaceWires(wires, chosen);
        const std::vector<std::string> labels = WireLabels(wires, chosen);
        // Notes are only marked in the loop and removed after it, since the variables hold
        // positions in the list.
        std::vector<bool> dropNote(out.notes.size(), false);
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            const Source& from = sources[chosen[i]];
            Variable& v = vars[from.var];
            if (from.digit < 0) {
                v.signal = signals[i];
            } else {
                v.bits.emplace_back(from.digit, signals[i]);
                if (v.note < dropNote.size()) dropNote[v.note] = true;
            }
            out.names.emplace_back(signals[i], labels[i]);
        }
        std::vector<std::string> notes;
        for (std::size_t n = 0; n < out.notes.size(); ++n)
            if (!dropNote[n]) notes.push_back(out.notes[n]);
        out.notes = std::move(notes);
        // The sample period in time units of the file: 5 ns at a unit of 1 ps gives 5000. Removing
        // the noise of the division keeps samples from falling just beside a change.
        step = WithoutFloatNoise(how.samplePeriod / unitSeconds);
        // Catches a sample period of 0 or less too, with which FillBefore would never move forward
        // in time.
        if (!(step > 0.0) || !std::isfinite(step))
            return Fail("the sample period does not step its time unit");
        return true;
    }

    // Samples whose time lies before t take the values held until t.
    void FillBefore(double t) {
        // The comparison is strict: a sample exactly at t waits for the changes listed under t.
        // With origin 100 and step 10, time 125 fills the samples at 100, 110 and 120. Multiplying
        // from the origin avoids adding up rounding errors.
        while (filled < kCaptureWords && origin + static_cast<double>(filled) * step < t)
            out.words[filled++] = word;
    }

    const Variable* Find(std::string_view code) {
        const auto it = declared.find(std::string(code));
        if (it == declared.end()) {
            // The error is set here, so callers just return false on a null result.
            Fail("a value change names the unknown identifier " + std::string(code));
            return nullptr;
        }
        return &vars[it->second];
    }

    void Set(int signal, int value) {
        // Wires that were not chosen end here, before the check for x and z, so they cause no
        // note.
        if (signal < 0) return;
        if (value < 0) {
            // One note covers the whole dump, however many such values follow.
            if (!notedUnknown) out.notes.push_back("x and z values were read as 0");
            notedUnknown = true;
            value = 0;
        }
        const uint64_t bit = uint64_t{1} << signal;
        word = value ? word | bit : word & ~bit;
    }

    // A vector's value: its chosen bits by their digits from the right; a shorter value is
    // extended to the left with 0, or with its first digit when that is x or z.
    void SetBits(const Variable& v, std::string_view digits) {
        // For the value "101", digit 0 is the last '1' and digit 5 is extended to '0'; for "x01"
        // digit 5 becomes 'x'. An empty value leaves 'x' throughout.
        for (const auto& [digit, signal] : v.bits) {
            char d = 'x';
            if (static_cast<std::size_t>(digit) < digits.size())
                d = digits[digits.size() - 1 - static_cast<std::size_t>(digit)];
            else if (!digits.empty())
                d = Level(digits.front()) < 0 ? digits.front() : '0';
            Set(signal, Level(d));
        }
    }

    static int Level(char c) {
        if (c == '0') return 0;
        if (c == '1') return 1;
        return -1;
    }

    bool ReadChanges() {
        std::string_view t;
        // The capture's size is tested first, so nothing more is read once it is full, and errors
        // further on in the file go unnoticed.
        while (filled < kCaptureWords && tokens.Next(t)) {
            const char c = t[0];
            if (c == '#') {
                int64_t time = 0;
                if (!ParseInt(t.substr(1), time))
                    return Fail("the time " + std::string(t) + " is not a number");
                // The first time becomes sample 0. Values listed before it are already in word and
                // so count from there.
                if (!haveTime) {
                    origin = static_cast<double>(time);
                    haveTime = true;
                } else if (static_cast<double>(time) < lastTime) {
                    return Fail("its times go backwards at " + std::string(t));
                }
                lastTime = static_cast<double>(time);
                // The samples before this time are filled while word still holds the old values;
                // the changes that follow then apply from this time on.
                FillBefore(lastTime);
            } else if (c == '$') {
                // Other keywords, such as $dumpvars and its $end, are passed over as single
                // tokens, so the values between them are read like any change.
                if (t == "$comment") {
                    std::vector<std::string> body;
                    if (!Section(body)) return Fail("a $comment has no $end");
                }
            } else if (std::strchr("01xXzZ", c)) {
                if (t.size() < 2) return Fail("a value change has no identifier");
                const Variable* v = Find(t.substr(1));
                if (!v) return false;
                Set(v->signal, Level(c));
            } else if (std::strchr("bBrR", c)) {
                // Copied before the next token, the identifier, overwrites it.
                const std::string digits(t.substr(1));
                const bool binary = c == 'b' || c == 'B';
                std::string_view code;
                if (!tokens.Next(code)) return Fail("a vector change has no identifier");
                const Variable* v = Find(code);
                if (!v) return false;
                // A real value's identifier must be known, but its number is ignored. For a binary
                // value both calls below are made, and the one that does not fit the variable does
                // nothing.
                if (binary) {
                    // A one-bit wire written as a vector reads as its last digit.
                    Set(v->signal, digits.empty() ? -1 : Level(digits.back()));
                    SetBits(*v, digits);
                }
            } else {
                return Fail("the token " + std::string(t.substr(0, 20)) + " is not a value change");
            }
        }
        // A read error ends the loop just as the end of the file does; the failure text tells them
        // apart. After a proper end, the last values are held for the remaining samples.
        if (!tokens.failure.empty()) return Fail(tokens.failure);
        while (filled < kCaptureWords) out.words[filled++] = word;
        return true;
    }

    static constexpr std::size_t kMaxSectionWords = 64;
    Tokens tokens;
    const VcdImport& how;
    VcdCapture& out;
    std::string& error;
    double unitSeconds = 1e-9;
    double step = 1.0;
    std::vector<std::string> scopes;
    std::vector<ForeignWire> wires;
    std::vector<Source> sources;  // each wire's variable
    std::vector<Variable> vars;
    std::unordered_map<std::string, std::size_t> declared;  // identifier code → variable
    // The chosen wires' present values, one bit per signal; it is copied into a sample when time
    // passes that sample.
    uint64_t word = 0;
    // Samples written so far, and so also the index of the next one.
    int filled = 0;
    double origin = 0.0;
    double lastTime = 0.0;
    bool haveTime = false;
    bool notedUnknown = false;
};

}  // namespace

bool ListVcdWires(VcdInput& in, std::vector<ForeignWire>& wires, std::string& error) {
    // Takes the notes that parsing the header produces, and is then discarded.
    VcdCapture scratch;
    const VcdImport how;
    DumpReader reader(in, how, scratch, error);
    // Reading stops after the header, but the input has been consumed in whole blocks, so a later
    // ReadVcd needs it opened anew.
    if (!reader.ReadHeader()) return false;
    wires = reader.Wires();
    return true;
}

bool ReadVcd(VcdInput& in, const VcdImport& how, VcdCapture& out, std::string& error) {
    // Cleared first and filled only on success, so a failure leaves an empty capture, not a
    // half-read one.
    out = VcdCapture{};
    VcdCapture result;
    if (!DumpReader(in, how, result, error).Read()) return false;
    out = std::move(result);
    return true;
}

bool ReadVcd(std::string_view text, double samplePeriod, VcdCapture& out, std::string& error) {
    VcdTextInput in(text);
    // The temporary settings live until the call returns, which is long enough for the reader's
    // reference to them.
    return ReadVcd(in, {samplePeriod, {}}, out, error);
}
