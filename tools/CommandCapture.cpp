// SPDX-License-Identifier: GPL-3.0-or-later
// korvix-cli capture: runs the session, the acquisition thread and the command flow without
// a window and writes each capture as a project or sample table as it arrives.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CliCommand.h"
#include "CliOptions.h"
#include "CliValues.h"
#include "ProbeLinkLoader.h"
#include "acquisition/AcquisitionCodes.h"
#include "acquisition/AcquisitionRun.h"
#include "acquisition/HardwareSession.h"
#include "document/CLADoc.h"
#include "document/CaptureSettings.h"
#include "document/ProjectFile.h"
#include "trigger/TriggerModel.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;          // a file not written
constexpr int kExitArguments = 2;     // as the other commands
constexpr int kExitTimeout = 2;       // the captures did not come in time
constexpr int kExitInstrument = 3;    // a setting refused, or the instrument lost and not back
constexpr int kExitNoInstrument = 4;  // no instrument found (and no --demo)
constexpr int kMaxCount = 1000000;
constexpr double kMaxTimeoutSeconds = 1e6;
// What the acquisition gets to end its command when the program leaves.
constexpr auto kExitGrace = std::chrono::milliseconds(500);

const char kHelp[] =
    "usage: korvix-cli capture [OPTIONS]\n"
    "\n"
    "Runs the acquisition (hardware session, acquisition thread, command flow) without a\n"
    "window: searches the instrument, sends every setting, optionally runs AutoSet, then\n"
    "captures in the chosen mode. Messages the program shows in a box go to standard error.\n"
    "\n"
    "  --emulate[=OPTIONS]   use the instrument emulator (PROBELINK_BACKEND=emulator:OPTIONS)\n"
    "  --instrument NAME     the USB instrument: serial:SERIAL or location:LOCATION (8 hex\n"
    "                        digits), for this run (PROBELINK_INSTRUMENT=NAME)\n"
    "  --demo                without an instrument write demo captures instead of failing\n"
    "  --mode MODE           auto (default), normal, single or force\n"
    "  --count N             captures to keep (default 1)\n"
    "  --rate RATE           a rate text such as \"800 KS/s\", or its index 0-17\n"
    "  --external SOURCE     sample on the external clock ACLK or BCLK\n"
    "  --compress            compressed capture (run-length pairs)\n"
    "  --pretrigger P        pre-trigger share 1-100 %\n"
    "  --level-a V           threshold of level A in volts (-6 to 6)\n"
    "  --level-b V           threshold of level B in volts\n"
    "  --trigger TYPE:SIGNAL TYPE rising, falling or either; SIGNAL a default signal name\n"
    "                        (ACLK, BCLK, A0-A15, B0-B15) or its index 0-33\n"
    "  --autoset             run AutoSet first; the captures use the rate and levels it chose\n"
    "  --timeout SECONDS     give up waiting after this long (exit status 2, or 3 when the\n"
    "                        instrument was lost and is not back or stopped answering);\n"
    "                        the program ends within a second of it, whatever the\n"
    "                        instrument does\n"
    "  --output FILE         .kvx writes the project, .csv or .txt the sample table; with\n"
    "                        --count above 1 the files are numbered FILE-1.ext, FILE-2.ext, ...\n"
    "\n"
    "Each capture is written (or, without --output, printed as one line) as it arrives.\n"
    "Exit status, the first of these that applies:\n"
    "  1  a capture file could not be written (its message, then how many were written);\n"
    "     the run ends there\n"
    "  3  the instrument refused a setting (its message; the captures written before it\n"
    "     stay), or it was lost and not found again, or left a command unanswered,\n"
    "     within --timeout\n"
    "  2  wrong arguments, or --timeout passed before --count captures\n"
    "  4  no instrument found (also when the device library libProbeLink.so.1 is\n"
    "     missing, with that message)\n"
    "  0  every capture came from the instrument with every setting acknowledged (or,\n"
    "     with --demo and no instrument, from demo mode). A project's notes on what it\n"
    "     saved are printed and change nothing here.\n";

// The capture settings (rate, clock, compression, pre-trigger, levels, trigger) and the run's own.
struct Options : CaptureSettings {
    std::optional<std::string> emulate;
    std::string instrument;
    bool demo = false;
    int mode = RUN_MODE_AUTO;
    int count = 1;
    bool autoSet = false;
    std::optional<double> timeout;
    std::string output;
};

class StderrPrompts : public UnattendedPrompts {
  public:
    void ShowMessage(const std::string& text) override {
        ++shown;
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    // Messages shown so far; after the search every one of them says that something failed.
    std::atomic<int> shown{0};
    int ChooseInstrument(const std::vector<std::uint32_t>& locations) override {
        std::fprintf(stderr, "%zu instruments attached; using the first (USB location %XH)\n",
                     locations.size(), locations.empty() ? 0u : locations[0]);
        return 0;
    }
};

// A number is tried as an index first, then the text is compared with the session's rate names.
// That comparison is exact, so case and blanks count: "800 ks/s" does not match "800 KS/s".
std::optional<int> ParseRate(const std::string& s, const HardwareSession& session) {
    if (const auto index = cli::IntegerIn(s, 0, kRateCount - 1)) return static_cast<int>(*index);
    for (int i = 0; i < kRateCount; ++i)
        if (session.rateNames[i] == s) return i;
    return std::nullopt;
}

// Fills `o` from the arguments; false with the problem printed.
bool ParseOptions(const std::vector<std::string>& args, const HardwareSession& session, Options& o) {
    auto fail = [](const std::string& what) {
        cli::UsageError("capture", what);
        return false;
    };
    shell::ParsedArgs parsed;
    std::string error;
    if (!shell::ParseArgs(args,
                          {{"emulate", false, true},
                           {"instrument", true},
                           {"demo", false},
                           {"compress", false},
                           {"autoset", false},
                           {"mode", true},
                           {"count", true},
                           {"rate", true},
                           {"external", true},
                           {"pretrigger", true},
                           {"level-a", true},
                           {"level-b", true},
                           {"trigger", true},
                           {"timeout", true},
                           {"output", true}},
                          parsed, error))
        return fail(error);
    if (!parsed.operands.empty()) return fail("unexpected argument '" + parsed.operands[0] + "'");
    for (const auto& option : parsed.options) {
        const std::string a = "--" + option.first;
        const std::string& given = option.second;
        // Every value option has its value: the parser refused it otherwise.
        auto value = [&given](std::string& v) {
            v = given;
            return true;
        };
        std::string v;
        if (a == "--emulate") {
            o.emulate = given;
        } else if (a == "--instrument") {
            if (given.empty()) return fail("--instrument needs serial:SERIAL or location:LOCATION");
            o.instrument = given;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--compress") {
            o.compress = true;
        } else if (a == "--autoset") {
            o.autoSet = true;
        } else if (a == "--mode") {
            if (!value(v)) return fail("--mode needs a value");
            const char* modes[] = {"auto", "normal", "single", "force"};
            int m = -1;
            for (int k = 0; k < 4; ++k)
                if (v == modes[k]) m = k;
            if (m < 0) return fail("unknown mode '" + v + "'");
            o.mode = m;
        } else if (a == "--count") {
            if (!value(v)) return fail("--count needs a value");
            const auto count = cli::IntegerIn(v, 1, kMaxCount);
            if (!count) return fail(cli::Refusal(a, "a number of captures from 1 to 1000000", v));
            o.count = static_cast<int>(*count);
        } else if (a == "--rate") {
            if (!value(v)) return fail("--rate needs a value");
            o.rate = ParseRate(v, session);
            if (!o.rate) return fail(cli::Refusal(a, "a rate text such as \"800 KS/s\" or an index 0-17", v));
        } else if (a == "--external") {
            if (!value(v) || (v != "ACLK" && v != "BCLK")) return fail("--external needs ACLK or BCLK");
            o.external = v == "ACLK" ? 0 : 1;
        } else if (a == "--pretrigger") {
            if (!value(v)) return fail("--pretrigger needs a value");
            const auto percent = cli::IntegerIn(v, 1, 100);
            if (!percent) return fail(cli::Refusal(a, "a percentage from 1 to 100", v));
            o.preTrigger = static_cast<int>(*percent);
        } else if (a == "--level-a" || a == "--level-b") {
            if (!value(v)) return fail(a + " needs a value");
            const auto volts = cli::NumberIn(v, kLevelMinVolts, kLevelMaxVolts);
            if (!volts) return fail(cli::Refusal(a, "volts from -6 to 6", v));
            o.levels[a == "--level-a" ? 0 : 1] = static_cast<float>(*volts);
        } else if (a == "--trigger") {
            if (!value(v)) return fail("--trigger needs TYPE:SIGNAL");
            const size_t colon = v.find(':');
            const std::string type = v.substr(0, colon);
            const int t = type == "rising"    ? kTriggerRisingEdge
                          : type == "falling" ? kTriggerFallingEdge
                          : type == "either"  ? kTriggerAnyEdge
                                              : -1;
            const auto signal =
                colon == std::string::npos ? std::nullopt : cli::SignalNamed(v.substr(colon + 1));
            if (t < 0 || !signal)
                return fail(cli::Refusal(a,
                                         "TYPE:SIGNAL with TYPE rising, falling or either and SIGNAL a "
                                         "signal name or index 0-33",
                                         v));
            o.trigger = std::make_pair(t, *signal);
        } else if (a == "--timeout") {
            if (!value(v)) return fail("--timeout needs a value");
            o.timeout = cli::NumberIn(v, 0, kMaxTimeoutSeconds);
            if (!o.timeout) return fail(cli::Refusal(a, "seconds from 0 to 1000000", v));
        } else if (a == "--output") {
            if (!value(v) || v.empty()) return fail("--output needs a file name");
            o.output = v;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return true;
}

// The position of the dot before the extension of the last path component, or npos.
size_t ExtensionDot(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot in front of the last slash belongs to a directory: in "a.b/run" the dot is at 1 and
    // the slash at 3, so the result is npos.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : std::string::npos;
}

// Puts the number in front of the extension: "out/cap.csv" with n = 2 and count = 3 has its dot at
// 7 and becomes "out/cap-2.csv". With a count of 1 the path stays as typed.
std::string NumberedPath(const std::string& path, int n, int count) {
    if (count <= 1) return path;
    const size_t dot = ExtensionDot(path);
    // When there is no dot, substr up to npos takes the whole path and the number goes at the end.
    const std::string base = path.substr(0, dot);
    const std::string ext = dot != std::string::npos ? path.substr(dot) : "";
    return base + "-" + std::to_string(n) + ext;
}

// Lower-cased so that "RUN.KVX" is taken as a project. Both the check of --output in RunCapture
// and the choice of format in WriteCapture use it, so they agree on what a name means.
std::string Extension(const std::string& path) {
    const size_t dot = ExtensionDot(path);
    if (dot == std::string::npos) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Writes the capture the session has just stored; on the acquisition thread, which alone
// writes the capture, so it stays as it is while the file is written.
bool WriteCapture(CLADoc& doc, const std::string& path) {
    const std::string ext = Extension(path);
    // Every other extension goes to the sample table; RunCapture has by then let only csv and txt
    // through.
    if (ext == "kvx") return WriteProject(doc, path);
    return doc.ExportSamples(path);  // its failure message goes to standard error
}

// Called from the document hook. It works on a snapshot, so the trigger sample and the sample
// count come from the same capture.
void PrintCapture(int n, const HardwareSession& hw) {
    const CaptureBuffer c = hw.SnapshotCapture();
    // The rate index is clamped before it picks a name, so no value of it can read outside
    // rateNames.
    std::printf("capture %d: trigger sample %lld, samples %lld, %s%s\n", n,
                static_cast<long long>(c.triggerSample), static_cast<long long>(c.SampleCount()),
                hw.demo ? "demo, " : "",
                hw.rateNames[std::clamp(hw.rateIndex.load(), 0, kRateCount - 1)].c_str());
    // Standard output is buffered when it goes to a pipe or file; the flush lets a reader see each
    // line as its capture arrives.
    std::fflush(stdout);
}

// The closing line on standard error and the exit status of a capture run.
int ReportOutcome(int count, int total, bool fileFailed, bool refused, bool timedOut, bool lost, bool ended) {
    if (fileFailed) {
        std::fprintf(stderr,
                     "korvix-cli capture: a capture file was not written; %d of %d captures written\n", total,
                     count);
        return kExitFile;
    }
    if (refused) {
        std::fprintf(stderr,
                     "korvix-cli capture: the instrument refused a setting; %d of %d captures written\n",
                     total, count);
        return kExitInstrument;
    }
    if (timedOut && lost) {
        std::fprintf(stderr,
                     "korvix-cli capture: the instrument was lost and is not back; %d of %d captures\n",
                     total, count);
        return kExitInstrument;
    }
    if (timedOut && !ended) {
        std::fprintf(stderr, "korvix-cli capture: the instrument stopped answering; %d of %d captures\n",
                     total, count);
        return kExitInstrument;
    }
    if (timedOut)
        std::fprintf(stderr, "korvix-cli capture: timed out with %d of %d captures\n", total, count);
    return timedOut ? kExitTimeout : kExitOk;
}

int RunCapture(const std::vector<std::string>& args) {
    Options o;
    {
        HardwareSession names;
        if (!ParseOptions(args, names, o)) return kExitArguments;
    }
    if (!o.output.empty()) {
        const std::string ext = Extension(o.output);
        if (ext != "kvx" && ext != "csv" && ext != "txt") {
            std::fprintf(stderr, "korvix-cli capture: --output must end in .kvx, .csv or .txt\n");
            return kExitArguments;
        }
    }
    if (o.emulate) {
        const std::string backend = o.emulate->empty() ? "emulator" : "emulator:" + *o.emulate;
        setenv("PROBELINK_BACKEND", backend.c_str(), 1);
    }
    if (!o.instrument.empty()) setenv("PROBELINK_INSTRUMENT", o.instrument.c_str(), 1);
    // Without the device library no instrument can be reached: said, then as without one.
    std::string libraryError;
    if (!cli::LoadProbeLink(libraryError)) {
        std::fprintf(stderr, "korvix-cli capture: the device library %s is missing: %s\n",
                     cli::kProbeLinkSoname, libraryError.c_str());
        if (!o.demo) return kExitNoInstrument;
    }

    // The session's messages (after the search every one says that a setting failed or the
    // instrument was lost) apart from the file writer's (a file not written, or a project's
    // notes on what it saved), so that neither is taken for the other.
    StderrPrompts prompts;
    StderrPrompts filePrompts;
    CLADoc doc;
    doc.prompts = &filePrompts;
    HardwareSession& hw = doc.hardware;
    hw.SetTextSource([&doc](int id) { return doc.Text(id); });
    AcquisitionRun run(hw);
    CommandFlow& flow = run.Flow();
    run.SetPrompts(&prompts);

    // Each capture is written as it arrives and none is kept: only their number. A file
    // that cannot be written ends the run: `written` counts only the files written.
    std::atomic<int> arrived{0};
    std::atomic<int> written{0};
    std::atomic<bool> fileFailed{false};
    std::atomic<bool> keeping{false};
    std::atomic<bool> demoRun{false};  // no instrument, and --demo asked for demo captures
    // Held while a capture is written or printed: the program never leaves in the middle of
    // one, and writes none once it is leaving.
    std::mutex writing;
    bool leaving = false;
    run.SetCaptureHook([&] {
        std::lock_guard lock(writing);
        if (leaving) return;
        if (!keeping || fileFailed) return;  // AutoSet's tries are not kept
        // A demo capture while an instrument is attached follows a refused setting.
        if (hw.demo && !demoRun) return;
        if (arrived >= o.count) return;
        const int n = ++arrived;
        if (o.output.empty())
            PrintCapture(n, hw);
        else if (!WriteCapture(doc, NumberedPath(o.output, n, o.count))) {
            fileFailed = true;
            return;
        }
        ++written;
    });
    // The timeout counts from here: the search is part of what it bounds.
    const auto start = std::chrono::steady_clock::now();
    run.Start();
    if (!run.StartUp()) {
        if (!o.demo) {
            run.Shutdown();
            std::fprintf(stderr, "korvix-cli capture: no instrument found (--demo writes demo captures)\n");
            return kExitNoInstrument;
        }
        demoRun = true;
    }
    const int messagesAtStart = prompts.shown;
    // The defaults of a fresh start in demo mode, with or without an instrument: their one
    // bus holds all 34 signals, so a sample table shows every signal.
    doc.NewDocumentDefaults();
    ApplyCaptureSettings(o, doc);

    flow.QueueSetting(CMD_CONFIGURE_ALL);
    if (o.autoSet) flow.AutoSet();
    const bool oneShot = o.mode == RUN_MODE_SINGLE || o.mode == RUN_MODE_FORCE;
    auto startRun = [&] { StartCaptureRun(o.mode, flow, hw); };
    startRun();

    bool timedOut = false;
    bool refused = false;
    bool runPosted = false;
    bool lost = false;
    for (;;) {
        // The status bar's news that matters here: the instrument stopped answering, and
        // came back.
        const bool searching = hw.status == STATUS_SEARCHING && hw.capture.hasData == 0;
        if (searching != lost) {
            lost = searching;
            std::fprintf(
                stderr, "%s\n",
                lost ? "instrument lost: Searching for hardware" : "instrument back: settings sent again");
        }
        // Done once enough captures are kept and the run has ended; nothing more is
        // dispatched meanwhile.
        const bool quiet = runPosted && run.Idle();
        // A refused setting: the captures after it would not be the ones asked for. The
        // exit below ends whatever the acquisition waits for.
        if (prompts.shown > messagesAtStart) {
            refused = true;
            break;
        }
        if (fileFailed) break;
        if (written >= o.count) {
            flow.RequestStop();
            if (quiet) break;
        } else {
            if (oneShot && quiet) {
                bool queuedRun = false;
                for (int c : flow.QueuedCommands()) queuedRun = queuedRun || c == CMD_RUN;
                if (!queuedRun) {
                    runPosted = false;
                    startRun();
                }
            }
            if (run.Dispatch() == CMD_RUN) {
                keeping = true;
                runPosted = true;
            }
        }
        if (o.timeout &&
            std::chrono::steady_clock::now() - start > std::chrono::duration<double>(*o.timeout)) {
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(kCaptureDispatchTick);
    }
    // The acquisition may be waiting for a reply the instrument never sends (a read waits
    // out its 10 s timeout): it gets a short grace, then the program leaves without it, so
    // that --timeout holds whatever the instrument does.
    const bool ended = run.ShutdownWithin(kExitGrace);
    {
        std::lock_guard lock(writing);
        leaving = true;
    }
    // A refusal or a loss that came during the grace is the cause, not the timeout.
    if (prompts.shown > messagesAtStart) refused = true;
    lost = lost || (hw.status == STATUS_SEARCHING && hw.capture.hasData == 0);
    const int status = ReportOutcome(o.count, written, fileFailed, refused, timedOut, lost, ended);
    if (!ended) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace

// The macro makes a static Registrar, which adds this entry to the registry during static
// initialization. The first argument only forms the name of that variable.
KORVIX_CLI_COMMAND(capture, "capture", "capture from the instrument or its emulator and write the captures",
                   kHelp, RunCapture);
