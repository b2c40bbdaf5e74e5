// Value change dumps: the writer walks the capture's runs; the reader resamples one-bit wires.
#include "document/VcdFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

#include "base/DisplayList.h"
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
constexpr int kCodeRadix = '~' - '!' + 1;
constexpr std::size_t kFlushBytes = 64 * 1024;

// Periods are kept as floats of the rate list: six significant digits drop their noise.
double WithoutFloatNoise(double v) {
    if (!(v > 0.0) || !std::isfinite(v)) return v;
    const int digits = static_cast<int>(std::floor(std::log10(v))) + 1;
    const double scale = std::pow(10.0, digits - kSignificantDigits);
    const double r = std::round(v / scale) * scale;
    return std::fabs(r - v) <= v * kTimeSlack ? r : v;
}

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
    for (char& c : r)
        if (static_cast<unsigned char>(c) <= ' ') c = '_';
    return r;
}

struct Vector {
    std::string code;
    uint64_t mask = 0;
    int order = 0;
    int width = 0;
};

class DumpWriter {
  public:
    explicit DumpWriter(ExportSink& s) : sink(s) {}
    ~DumpWriter() { Flush(); }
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
    if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod) || samplePeriod > 1.0) return t;
    const double ps = WithoutFloatNoise(samplePeriod * kPsPerSecond);
    const int64_t periodFs = std::max<int64_t>(1, std::llround(ps)) * kFsPerPs;
    int64_t unit = 1;
    int exponent = 0;
    while (unit < kFsPerSecond && periodFs % (unit * 10) == 0) {
        unit *= 10;
        ++exponent;
    }
    t.unitFs = unit;
    t.ticksPerSample = periodFs / unit;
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
    std::string& out = w.Out();
    out += "$version Korvix $end\n$comment trigger sample ";
    out += std::to_string(capture.triggerSample);
    if (external) out += "; external clock: one time unit per counted sample";
    out += " $end\n$timescale " + scale.text + " $end\n$scope module capture $end\n";

    std::array<std::string, kSignalCount> codes;
    for (int p = 0; p < kSignalCount; ++p) {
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
        if (width == 0) continue;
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
        if (k > 0 && word == previous) continue;
        w.Time(run.firstSample * scale.ticksPerSample);
        if (k == 0) out += "$dumpvars\n";
        const uint64_t changed = k == 0 ? kSignalBitsMask : word ^ previous;
        for (int s = 0; s < kSignalCount; ++s)
            if ((changed >> s) & 1) w.Scalar((word >> s) & 1, codes[s]);
        for (const Vector& v : vectors) {
            if (k > 0 && !(changed & v.mask)) continue;
            const uint64_t value = capture.BusValue(run.position, v.mask, v.order);
            w.Bits(value, v.width, v.code);
        }
        if (k == 0) out += "$end\n";
        previous = word;
        w.Maybe();
    }
    w.Time(capture.SampleCount() * scale.ticksPerSample);
}

bool ExportVcd(const std::string& path, const VcdSource& source, std::string& error) {
    ExportFile file(path);
    if (!file.Open(error)) return false;
    WriteVcd(file, source);
    return file.Commit(error);
}

// ---- reading ----

namespace {

class Tokens {
  public:
    explicit Tokens(std::string_view t) : text(t) {}
    bool Next(std::string_view& token) {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        if (pos >= text.size()) return false;
        const std::size_t start = pos;
        while (pos < text.size() && !IsSpace(text[pos])) ++pos;
        token = text.substr(start, pos - start);
        return true;
    }

  private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }
    std::string_view text;
    std::size_t pos = 0;
};

bool ParseInt(std::string_view s, int64_t& v) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0;
}

// "1ns", "10 ps", "100us": seconds per time unit.
bool ParseTimescale(const std::string& text, double& seconds) {
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    int64_t n = 0;
    if (!ParseInt(std::string_view(text).substr(0, i), n) || (n != 1 && n != 10 && n != 100)) return false;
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

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

int SignalOfName(const std::string& name) {
    const std::string lower = Lower(name);
    for (int s = 0; s < kSignalCount; ++s)
        if (lower == Lower(DefaultSignalName(s))) return s;
    return -1;
}

struct Wire {
    std::string name;
    std::string code;
};

class DumpReader {
  public:
    DumpReader(std::string_view text, double period, VcdCapture& o, std::string& e)
        : tokens(text), samplePeriod(period), out(o), error(e) {}

    bool Read() {
        if (!ReadHeader() || !AssignSignals()) return false;
        return ReadChanges();
    }

  private:
    bool Fail(const std::string& why) {
        error = "This VCD file can't be read: " + why;
        return false;
    }

    bool Section(std::vector<std::string_view>& body) {
        std::string_view t;
        while (tokens.Next(t)) {
            if (t == "$end") return true;
            body.push_back(t);
        }
        return false;
    }

    bool ReadHeader() {
        std::string_view t;
        bool haveScale = false;
        while (tokens.Next(t)) {
            std::vector<std::string_view> body;
            if (t.empty() || t[0] != '$') return Fail("text outside a $ section in the header");
            if (!Section(body)) return Fail("a " + std::string(t) + " section has no $end");
            if (t == "$enddefinitions") {
                if (!haveScale) unitSeconds = 1e-9;  // the default of many writers
                return true;
            }
            if (t == "$timescale") {
                std::string text;
                for (auto b : body) text += std::string(b) + " ";
                while (!text.empty() && text.back() == ' ') text.pop_back();
                if (!ParseTimescale(text, unitSeconds))
                    return Fail("the time scale \"" + text + "\" is unknown");
                haveScale = true;
            } else if (t == "$var") {
                if (!Var(body)) return false;
            }
        }
        return Fail("the header has no $enddefinitions");
    }

    bool Var(const std::vector<std::string_view>& body) {
        if (body.size() < 4) return Fail("a $var has too few fields");
        int64_t size = 0;
        if (!ParseInt(body[1], size) || size < 1) return Fail("a $var has no valid size");
        const std::string code(body[2]);
        const std::string name(body[3]);
        if (declared.count(code)) return true;  // an alias of a wire already declared
        declared[code] = -1;
        if (body[0] == "real" || body[0] == "realtime") {
            out.notes.push_back("real variable " + name + " skipped");
        } else if (size != 1) {
            out.notes.push_back(name + " is " + std::to_string(size) +
                                " bits wide: skipped, only one-bit wires are read");
        } else {
            wires.push_back({name, code});
        }
        return true;
    }

    bool AssignSignals() {
        if (wires.empty()) return Fail("it has no one-bit wire");
        if (wires.size() > kVcdMaxWires)
            return Fail("it has " + std::to_string(wires.size()) +
                        " one-bit wires, more than the 34 signals");
        std::array<bool, kSignalCount> taken{};
        std::vector<int> signalOf(wires.size(), -1);
        for (std::size_t i = 0; i < wires.size(); ++i) {
            const int s = SignalOfName(wires[i].name);
            if (s >= 0 && !taken[s]) {
                taken[s] = true;
                signalOf[i] = s;
            }
        }
        int position = 0;
        for (std::size_t i = 0; i < wires.size(); ++i) {
            if (signalOf[i] < 0) {
                while (taken[DisplayToSignal(position)]) ++position;
                signalOf[i] = DisplayToSignal(position);
                taken[signalOf[i]] = true;
            }
            declared[wires[i].code] = signalOf[i];
            out.names.emplace_back(signalOf[i], wires[i].name);
        }
        step = WithoutFloatNoise(samplePeriod / unitSeconds);
        if (!(step > 0.0) || !std::isfinite(step))
            return Fail("the sample period does not step its time unit");
        return true;
    }

    // Samples whose time lies before t take the values held until t.
    void FillBefore(double t) {
        while (filled < kCaptureWords && origin + static_cast<double>(filled) * step < t)
            out.words[filled++] = word;
    }

    bool Change(std::string_view code, int value) {
        const auto it = declared.find(std::string(code));
        if (it == declared.end())
            return Fail("a value change names the unknown identifier " + std::string(code));
        if (it->second < 0) return true;
        if (value < 0) {
            if (!notedUnknown) out.notes.push_back("x and z values were read as 0");
            notedUnknown = true;
            value = 0;
        }
        const uint64_t bit = uint64_t{1} << it->second;
        word = value ? word | bit : word & ~bit;
        return true;
    }

    static int Level(char c) {
        if (c == '0') return 0;
        if (c == '1') return 1;
        return -1;
    }

    bool ReadChanges() {
        std::string_view t;
        while (filled < kCaptureWords && tokens.Next(t)) {
            const char c = t[0];
            if (c == '#') {
                int64_t time = 0;
                if (!ParseInt(t.substr(1), time))
                    return Fail("the time " + std::string(t) + " is not a number");
                if (!haveTime) {
                    origin = static_cast<double>(time);
                    haveTime = true;
                } else if (static_cast<double>(time) < lastTime) {
                    return Fail("its times go backwards at " + std::string(t));
                }
                lastTime = static_cast<double>(time);
                FillBefore(lastTime);
            } else if (c == '$') {
                if (t == "$comment") {
                    std::vector<std::string_view> body;
                    if (!Section(body)) return Fail("a $comment has no $end");
                }
            } else if (std::strchr("01xXzZ", c)) {
                if (t.size() < 2) return Fail("a value change has no identifier");
                if (!Change(t.substr(1), Level(c))) return false;
            } else if (std::strchr("bBrR", c)) {
                std::string_view code;
                if (!tokens.Next(code)) return Fail("a vector change has no identifier");
                const auto it = declared.find(std::string(code));
                if (it == declared.end())
                    return Fail("a value change names the unknown identifier " + std::string(code));
                if (it->second >= 0 && (c == 'b' || c == 'B')) {
                    // a one-bit wire written as a vector: its last digit
                    if (!Change(code, t.size() > 1 ? Level(t.back()) : -1)) return false;
                }
            } else {
                return Fail("the token " + std::string(t.substr(0, 20)) + " is not a value change");
            }
        }
        while (filled < kCaptureWords) out.words[filled++] = word;
        return true;
    }

    Tokens tokens;
    double samplePeriod;
    VcdCapture& out;
    std::string& error;
    double unitSeconds = 1e-9;
    double step = 1.0;
    std::vector<Wire> wires;
    std::map<std::string, int> declared;  // identifier code → signal, -1 when skipped
    uint64_t word = 0;
    int filled = 0;
    double origin = 0.0;
    double lastTime = 0.0;
    bool haveTime = false;
    bool notedUnknown = false;
};

}  // namespace

bool ReadVcd(std::string_view text, double samplePeriod, VcdCapture& out, std::string& error) {
    out = VcdCapture{};
    if (text.size() > kVcdMaxBytes) {
        error = "This VCD file can't be read: it is larger than 256 MB";
        return false;
    }
    VcdCapture result;
    if (!DumpReader(text, samplePeriod, result, error).Read()) return false;
    out = std::move(result);
    return true;
}
