// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli find: every place in a project's capture where a trigger condition holds, as
// the instrument's trigger would have fired there.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliOptions.h"
#include "CliValues.h"
#include "base/JsonText.h"
#include "base/SignalTable.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/TriggerSearch.h"
#include "trigger/TriggerFind.h"
#include "trigger/TriggerModel.h"

namespace {

// Searches a project's capture for the stretches where a trigger condition holds and prints them
// as text or JSON. ParseArgs builds a Request, with ParseCondition splitting each condition at its
// plus signs and AddCondition writing each part into one TriggerSetting. Errors in the arguments
// travel as a thrown UsageError up to RunFind, which reports them before any project is loaded.
// RunFind then takes the units from the request, or from the project when no condition was given,
// and passes them with the shown capture to trigger::FindInCapture.
const char kHelp[] =
    "usage: korvix-cli find FILE.kvx [--trigger COND] [--trigger-b COND --combine either|both]\n"
    "                       [--duration MIN[..MAX]] [--json]\n"
    "\n"
    "Lists every place of the project's capture at which the trigger would have fired:\n"
    "one line per stretch of samples at which the condition holds, <first> <end>, the\n"
    "stretch covering samples first ... end-1 (the trigger fires at its first sample).\n"
    "Without --trigger the project's own trigger setting is used (both units and their\n"
    "combination). Samples are sample numbers, also of a compressed capture.\n"
    "\n"
    "Conditions (signals by name ACLK, BCLK, A0-A15, B0-B15, or by index 0-33):\n"
    "  rising:SIGNAL, falling:SIGNAL, either:SIGNAL   an edge of the signal\n"
    "  data:BUS=V             the bus's value is V; BUS is one signal, a port's range such\n"
    "                         as A8-A15, or signal numbers such as 2-9 (the lowest signal\n"
    "                         is bit 0 of the value); V decimal or 0x hex\n"
    "  data:BUS=V..W          the value lies in V ... W;  data:BUS!=V..W  outside it\n"
    "  COND+COND              both conditions at once in the unit, e.g.\n"
    "                         rising:A0+data:A8-A15=0x2A\n"
    "  --duration MIN[..MAX]  unit A's condition (its bus value, or every sample) has held\n"
    "                         for MIN ... MAX samples up to the sample (MAX left out: no\n"
    "                         upper bound); counted from the capture's first sample\n"
    "  --trigger-b COND       a second unit, combined by --combine either (default) or both\n"
    "                         (fires where the later of the two first holds)\n"
    "\n"
    "  --json                 print [{\"first\": F, \"end\": E}, ...] instead\n"
    "\n"
    "Exit status: 0 after finding (also when nothing was found), 1 when the file cannot\n"
    "be read as a project, 2 for wrong arguments.\n";

// Signals run from 0 to 33, so a mask with one bit per signal fits in 64 bits.
constexpr int kLastSignal = 33;

// Thrown by the parsing functions and caught in RunFind. It shares its name with the function
// cli::UsageError, so that call needs its namespace.
struct UsageError {
    std::string message;
};

// Takes the whole text or nothing: "0x2A" gives 42, while "", "12k", "-5" and a number beyond 64
// bits give no value. "0x" alone is too short to count as hex and fails as a decimal at the x.
std::optional<std::uint64_t> Unsigned(const std::string& text) {
    std::uint64_t v = 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    if (begin == end) return std::nullopt;
    const auto [stop, error] = std::from_chars(begin, end, v, hex ? 16 : 10);
    if (error != std::errc() || stop != end) return std::nullopt;
    return v;
}

// cond is the full condition the name came from and serves only the error message.
int Signal(const std::string& text, const std::string& cond) {
    const auto s = cli::SignalNamed(text);
    if (!s) throw UsageError{"'" + cond + "': no signal named '" + text + "'"};
    return *s;
}

// One signal, or a range as a mask: A8-A15 takes the port's signals A8 … A15 (signal
// numbers interleave the ports), 2-9 the signal numbers 2 … 9.
std::uint64_t BusMask(const std::string& text, const std::string& cond) {
    const auto dash = text.find('-');
    const int first = Signal(text.substr(0, dash), cond);
    const int last = dash == std::string::npos ? first : Signal(text.substr(dash + 1), cond);
    if (last < first) throw UsageError{"'" + cond + "': the bus range runs backwards"};
    const std::string a = DefaultSignalName(first), b = DefaultSignalName(last);
    // True for a range between two signals of the same port whose first end is given by name, not
    // by number. The test of a[1] keeps a range that starts at ACLK or BCLK from counting as a
    // port range.
    const bool port = dash != std::string::npos &&
                      cli::IntegerIn(text.substr(0, dash), 0, kLastSignal) == std::nullopt && a.size() > 1 &&
                      b.size() > 1 && a[0] == b[0] && (a[0] == 'A' || a[0] == 'B') && a[1] != 'C';
    std::uint64_t mask = 0;
    // A port range steps by 2 to pass over the other port's signals, so A8-A15 sets 8 bits. The
    // range 2-9 steps by 1 and gives 0x3FC.
    for (int s = first; s <= last && s <= kLastSignal; s += port ? 2 : 1) mask |= std::uint64_t{1} << s;
    return mask;
}

// One part of a condition into the unit.
void AddCondition(TriggerSetting& t, const std::string& part, const std::string& cond) {
    const auto colon = part.find(':');
    if (colon == std::string::npos) throw UsageError{"'" + cond + "' is not TYPE:..."};
    const std::string type = part.substr(0, colon);
    const std::string rest = part.substr(colon + 1);
    if (type == "rising" || type == "falling" || type == "either") {
        t.edgeEnable = 1;
        t.edgeType = type == "rising" ? kEdgeRising : type == "falling" ? kEdgeFalling : kEdgeRisingOrFalling;
        t.edgeSignal = Signal(rest, cond);
        return;
    }
    if (type != "data")
        throw UsageError{"'" + cond + "': " + type + " is not rising, falling, either or data"};
    // "!=" has to be looked for first, because it contains "=": in "A0!=5" a search for "=" alone
    // would leave "A0!" as the bus name.
    const bool outside = rest.find("!=") != std::string::npos;
    const auto eq = rest.find(outside ? "!=" : "=");
    if (eq == std::string::npos) throw UsageError{"'" + cond + "' is not data:BUS=VALUE"};
    const std::string range = rest.substr(eq + (outside ? 2 : 1));
    const auto dots = range.find("..");
    const auto lo = Unsigned(range.substr(0, dots));
    // A single value serves as both ends, so "5" gives 5 and 5. An open range such as "5.." is
    // refused here, since its empty upper end is no number.
    const auto hi = dots == std::string::npos ? lo : Unsigned(range.substr(dots + 2));
    if (!lo || !hi || *hi < *lo) throw UsageError{"'" + cond + "': '" + range + "' is not a value or V..W"};
    t.dataEnable = 1;
    t.dataMask = BusMask(rest.substr(0, eq), cond);
    t.dataMin = *lo;
    t.dataMax = *hi;
    // An outside test needs no case for a single value: "!=5" is simply outside 5..5.
    t.dataCompare = outside                     ? kCompareNotInRange
                    : dots == std::string::npos ? kCompareEqualMax
                                                : kCompareInRange;
}

// The braces zero the setting, so a unit tests only what some part of the condition enables.
TriggerSetting ParseCondition(const std::string& cond) {
    TriggerSetting t{};
    t.edgeType = kEdgeNone;
    std::size_t start = 0;
    for (;;) {
        const auto plus = cond.find('+', start);
        // For "rising:A0+data:A8-A15=0x2A" the plus is at 9, so the parts start at 0 and 10. An
        // empty part, as after a trailing plus, has no colon and is refused by AddCondition.
        AddCondition(t, cond.substr(start, plus - start), cond);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return t;
}

// An empty a means that the project's own trigger is to be used. The duration stays text until all
// options are read, since it belongs in a.
struct Request {
    std::string path;
    std::optional<TriggerSetting> a, b;
    int combination = kEitherAOrB;
    std::optional<std::string> duration;
    bool json = false;
};

Request ParseArgs(const std::vector<std::string>& args) {
    Request r;
    shell::ParsedArgs parsed;
    std::string error;
    if (!shell::ParseArgs(
            args,
            {{"json", false}, {"trigger", true}, {"trigger-b", true}, {"combine", true}, {"duration", true}},
            parsed, error))
        throw UsageError{error};
    if (parsed.operands.size() > 1) throw UsageError{"one project file only"};
    if (!parsed.operands.empty()) r.path = parsed.operands[0];
    // Rules between options are checked after this loop, so --duration may stand before the
    // --trigger it needs.
    for (const auto& [name, v] : parsed.options) {
        const std::string a = "--" + name;
        if (a == "--json") {
            r.json = true;
        } else if (a == "--trigger") {
            r.a = ParseCondition(v);
        } else if (a == "--trigger-b") {
            r.b = ParseCondition(v);
        } else if (a == "--combine") {
            if (v != "either" && v != "both")
                throw UsageError{"--combine takes either or both, not '" + v + "'"};
            r.combination = v == "both" ? kBothAAndB : kEitherAOrB;
        } else if (a == "--duration") {
            r.duration = v;
        }
    }
    if (r.path.empty()) throw UsageError{"no project file"};
    if (r.b && !r.a) throw UsageError{"--trigger-b needs --trigger"};
    if (r.duration) {
        if (!r.a) throw UsageError{"--duration needs --trigger"};
        const auto dots = r.duration->find("..");
        const auto lo = Unsigned(r.duration->substr(0, dots));
        const std::string upper = dots == std::string::npos ? "" : r.duration->substr(dots + 2);
        // Both "5" and "5.." mean 5 samples or more. A missing lower end, as in "..20", is refused
        // because Unsigned gives no value for empty text.
        const auto hi = upper.empty() ? std::optional<std::uint64_t>(INT64_MAX) : Unsigned(upper);
        // The upper limit makes the casts to a signed type below exact; the lower end cannot
        // exceed it, being at most *hi.
        if (!lo || !hi || *hi < *lo || *hi > static_cast<std::uint64_t>(INT64_MAX))
            throw UsageError{"--duration takes MIN or MIN..MAX samples, not '" + *r.duration + "'"};
        r.a->durationEnable = 1;
        r.a->durationMin = static_cast<std::int64_t>(*lo);
        r.a->durationMax = static_cast<std::int64_t>(dots == std::string::npos ? INT64_MAX : *hi);
        r.a->durationCompare = kCompareInRange;
    }
    return r;
}

int RunFind(const std::vector<std::string>& args) {
    Request r;
    try {
        r = ParseArgs(args);
    } catch (const UsageError& e) {
        return cli::UsageError("find", e.message);
    }
    CLADoc doc;
    if (!cli::LoadProjectArg(doc, r.path)) return cli::kExitFile;
    const CaptureBuffer capture = doc.ShownCapture();
    TriggerSetting a{}, b{};
    // Stays as it is when only --trigger is given; the request's combination counts only with a
    // second unit.
    int combination = kOnlyA;
    if (r.a) {
        a = *r.a;
        if (r.b) {
            b = *r.b;
            combination = r.combination;
        }
    } else {
        // The project's own trigger, as the instrument is programmed with it.
        const TriggerCondition own = DocumentTrigger(doc, capture);
        a = own.a;
        b = own.b;
        combination = own.combination;
    }
    const std::vector<trigger::Hit> hits = trigger::FindInCapture(capture, combination, a, b);
    std::string out = r.json ? "[" : "";
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const std::string first = std::to_string(hits[i].first), end = std::to_string(hits[i].End());
        if (r.json) {
            // Each entry after the first brings its own comma, so none trails at the end. No hits
            // give "[]" in JSON and no output as text.
            out += i ? ",\n {\"first\": " : "{\"first\": ";
            out += first;
            out += ", \"end\": ";
            out += end;
            out += '}';
        } else {
            out += first;
            out += ' ';
            out += end;
            out += '\n';
        }
    }
    if (r.json) out += "]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

KORVIX_CLI_COMMAND(find, "find", "list every place of a capture where a trigger condition holds", kHelp,
                   RunFind);
