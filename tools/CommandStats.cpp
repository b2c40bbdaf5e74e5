// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli stats: statistics of every pulse of a signal, or of a bus's value changes, in
// a project's capture.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliOptions.h"
#include "CliValues.h"
#include "decode/PulseStatistics.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

// Measures the pulses of one signal, or the stretches between a bus's value changes, over a range
// of a project's capture. ParseArgs builds a Request or throws, and RunStats turns the exception
// into an exit status. RunStats then resolves the range with Place, gets the figures from
// SignalStatistics or BusStatistics, and renders them through Line or Json into one string that is
// written at the end. Widths and periods stay in samples until they are printed; a sample period
// of 0 means there is no time base, and seconds are left out.
const char kHelp[] =
    "usage: korvix-cli stats FILE.kvx --signal SIGNAL | --bus NAME [--from PLACE] [--to PLACE] [--json]\n"
    "\n"
    "Statistics of every complete pulse of a signal over the project's capture: the count,\n"
    "the high and low widths, the periods (rising edge to rising edge), the frequency and\n"
    "the duty cycle, each with its minimum, mean, maximum and standard deviation. A pulse\n"
    "counts only when a change begins and ends it inside the range; one cut by the range's\n"
    "ends does not. With --bus the stretches between changes of the bus's value.\n"
    "\n"
    "  --signal SIGNAL    ACLK, BCLK, A0-A15, B0-B15 or an index 0-33\n"
    "  --bus NAME         a bus of the project, by its name\n"
    "  --from PLACE       the range's first sample: a mark's name (M1, T for the trigger)\n"
    "  --to PLACE         or a sample number; the range ends before --to (default: the\n"
    "                     whole capture)\n"
    "  --json             the figures as one JSON object, in samples and in seconds\n"
    "\n"
    "Times are given at the file's sample rate; a capture on an external clock has none,\n"
    "and its figures are in samples only.\n"
    "\n"
    "Exit status: 0 after counting (also when there is no pulse), 1 when the file cannot be\n"
    "read as a project, 2 for wrong arguments.\n";

// Carries a message from ParseArgs to RunStats. It is a separate thing from the function
// cli::UsageError, which makes the exit status out of that message.
struct UsageError {
    std::string message;
};

// A number in the C locale's form, shortest that reads back the same.
std::string Number(double v) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

// Six significant digits, for reading.
std::string Short(double v) {
    // Large values switch to an exponent: 500000 stays as it is, while 1234567 becomes
    // "1.23457e+06".
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

// Seconds as a value with its unit: 1.5 us, 20 ns.
std::string Time(double seconds) {
    struct Unit {
        double scale;
        const char* name;
    } const units[] = {{1, "s"}, {1e-3, "ms"}, {1e-6, "us"}, {1e-9, "ns"}};
    // Takes the largest unit the value reaches. The 0.999 lets a value just short of a unit round
    // up into it: 0.0009999 s prints as "1 ms". Nanoseconds accept whatever is left, so zero
    // prints as "0 ns".
    for (const Unit& u : units)
        if (seconds >= u.scale * 0.999 || u.scale == 1e-9) {
            const double v = seconds / u.scale;
            char buffer[64];
            const auto [end, error] =
                std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
            // Three decimals are always present at first, so the stripping of zeros stops at the
            // point and can't eat into the whole part: "20.000" becomes "20." and then "20", and
            // "1.500" becomes "1.5".
            std::string s = error == std::errc() ? std::string(buffer, end) : "0";
            while (s.size() > 1 && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s + " " + u.name;
        }
    return "0 s";
}

// Exactly one of `signal` and `bus` is set once ParseArgs returns. Unset `from` and `to` stand for
// the ends of the capture.
struct Request {
    std::string path;
    std::optional<int> signal;
    std::optional<std::string> bus;
    std::optional<std::string> from, to;
    bool json = false;
};

Request ParseArgs(const std::vector<std::string>& args) {
    Request r;
    shell::ParsedArgs parsed;
    std::string error;
    if (!shell::ParseArgs(args,
                          {{"json", false}, {"signal", true}, {"bus", true}, {"from", true}, {"to", true}},
                          parsed, error))
        throw UsageError{error};
    if (parsed.operands.size() > 1) throw UsageError{"one project file only"};
    if (!parsed.operands.empty()) r.path = parsed.operands[0];
    for (const auto& [name, v] : parsed.options) {
        const std::string a = "--" + name;
        if (a == "--json") {
            r.json = true;
        } else if (a == "--signal") {
            r.signal = cli::SignalNamed(v);
            if (!r.signal)
                throw UsageError{cli::Refusal("--signal", "ACLK, BCLK, A0-A15, B0-B15 or 0-33", v)};
        } else if (a == "--bus") {
            r.bus = v;
        } else if (a == "--from") {
            r.from = v;
        } else if (a == "--to") {
            r.to = v;
        }
    }
    if (r.path.empty()) throw UsageError{"no project file"};
    // The two sides are equal when both options are given and also when neither is, so one
    // comparison refuses both cases.
    if (r.signal.has_value() == r.bus.has_value()) throw UsageError{"give --signal or --bus"};
    return r;
}

// A mark's name, T, or a sample number.
std::optional<std::int64_t> Place(const CLADoc& doc, const CaptureBuffer& capture, const std::string& text) {
    // Tested first, so "T" means the trigger even if a mark has that name.
    if (text == "T") return capture.triggerSample;
    // Names go before numbers: a mark called "100" hides sample 100. Among marks of the same name
    // the first in the list is taken.
    for (const Mark& m : doc.marks.marks)
        if (m.name == text) return m.position;
    std::int64_t v = 0;
    // The whole text must be used up, so "12x" is refused, as are an empty text, a negative number
    // and one too large for 64 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error == std::errc() && end == text.data() + text.size() && v >= 0) return v;
    return std::nullopt;
}

void Line(std::string& out, const char* what, const Spread& s, double period, bool asTime) {
    out += what;
    out += "  count " + std::to_string(s.count);
    // With nothing counted there is no minimum or mean to show, and the line ends after the count.
    if (s.count) {
        auto show = [&](double samples) {
            // These values are fractions, so 0.25 shows as "25 %". Otherwise they are samples,
            // shown as time when the period is known.
            if (!asTime) return Short(samples * 100) + " %";
            return period > 0 ? Time(samples * period) : Short(samples) + " samples";
        };
        out += "  min " + show(s.min) + "  mean " + show(s.mean) + "  max " + show(s.max) + "  stddev " +
               show(s.stddev);
    }
    out += "\n";
}

// Returns one member without a comma, which the caller adds. The name isn't escaped and must be a
// plain literal.
std::string Json(const char* name, const Spread& s, double period) {
    std::string j = std::string("\"") + name + "\": {\"count\": " + std::to_string(s.count) +
                    ", \"min\": " + Number(s.min) + ", \"mean\": " + Number(s.mean) +
                    ", \"max\": " + Number(s.max) + ", \"stddev\": " + Number(s.stddev);
    // Passing a period of 0 leaves the "seconds" object out. RunStats does so for the duty cycle,
    // which has no unit of time.
    if (period > 0)
        j += ", \"seconds\": {\"min\": " + Number(s.min * period) + ", \"mean\": " + Number(s.mean * period) +
             ", \"max\": " + Number(s.max * period) + ", \"stddev\": " + Number(s.stddev * period) + "}";
    return j + "}";
}

int RunStats(const std::vector<std::string>& args) {
    Request r;
    try {
        r = ParseArgs(args);
    } catch (const UsageError& e) {
        return cli::UsageError("stats", e.message);
    }
    CLADoc doc;
    if (!cli::LoadProjectArg(doc, r.path)) return cli::kExitFile;
    const CaptureBuffer capture = doc.Capture().Snapshot();
    std::int64_t from = 0, to = capture.SampleCount();
    // Handles both ends with one body by pairing each option's text with the variable it sets. An
    // omitted option keeps the default above.
    for (auto [text, place] : {std::pair{&r.from, &from}, std::pair{&r.to, &to}}) {
        if (!*text) continue;
        const auto p = Place(doc, capture, **text);
        if (!p) {
            std::fprintf(stderr, "korvix-cli stats: no mark named '%s', and no sample number\n",
                         (*text)->c_str());
            return cli::kExitUsage;
        }
        *place = *p;
    }
    // Places given in reverse describe the same range: --from 500 --to 100 covers samples 100 to
    // 499. The larger place is the excluded end, whichever option named it.
    if (from > to) std::swap(from, to);
    PulseStatistics s;
    std::string what;
    if (r.signal) {
        s = SignalStatistics(capture, *r.signal, from, to);
        what = "signal " + doc.signalTable.signals[static_cast<std::size_t>(*r.signal)].name;
    } else {
        const BusEntry* bus = nullptr;
        // The loop doesn't stop at a match, so when several buses share the name the last one is
        // used.
        for (const BusEntry& b : doc.signalTable.buses)
            if (b.name == *r.bus) bus = &b;
        if (!bus) {
            std::fprintf(stderr, "korvix-cli stats: the project has no bus named '%s'\n", r.bus->c_str());
            return cli::kExitUsage;
        }
        s = BusStatistics(capture, bus->mask, from, to);
        what = "bus " + bus->name;
    }
    // An external clock has no known rate, and the 0 switches every later figure to samples.
    const double period = doc.hardware.externalClock.load() ? 0.0 : doc.hardware.SamplePeriod();
    std::string out;
    if (r.json) {
        out = "{\"from\": " + std::to_string(from) + ", \"to\": " + std::to_string(to) +
              ", \"samplePeriod\": " + Number(period) + ", \"edges\": " + std::to_string(s.edges) + ", " +
              Json("high", s.high, period) + ", " + Json("low", s.low, period) + ", " +
              Json("widths", s.widths, period) + ", " + Json("periods", s.periods, period) + ", " +
              Json("duty", s.duty, 0) + "}\n";
    } else {
        // `to` is excluded from the range, so the last sample named is one less: 100 to 200 prints
        // "100 ... 199".
        out = what + ", samples " + std::to_string(from) + " ... " + std::to_string(to - 1) + "\n";
        out += "edges  " + std::to_string(s.edges) + "\n";
        Line(out, r.signal ? "high width" : "width     ", r.signal ? s.high : s.widths, period, true);
        if (r.signal) {
            Line(out, "low width ", s.low, period, true);
            Line(out, "period    ", s.periods, period, true);
            // Frequency is the reciprocal of the period, so the longest period gives the minimum
            // and the shortest the maximum. A mean of 20 samples at 100 ns is 2 us, or 500000 Hz.
            // The mean is that of the mean period, not an average of frequencies.
            if (s.periods.count && period > 0)
                out += "frequency  mean " + Short(1.0 / (s.periods.mean * period)) + " Hz  min " +
                       Short(1.0 / (s.periods.max * period)) + " Hz  max " +
                       Short(1.0 / (s.periods.min * period)) + " Hz\n";
            Line(out, "duty      ", s.duty, 0, false);
        }
    }
    // Written by length and not as a format string, so a percent sign in a bus name or in the duty
    // line is printed as it stands.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

KORVIX_CLI_COMMAND(stats, "stats", "statistics of every pulse of a signal in a project's capture", kHelp,
                   RunStats);
