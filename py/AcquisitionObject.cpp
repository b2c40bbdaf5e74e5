// SPDX-License-Identifier: GPL-3.0-or-later
// korvix.capture and korvix.Acquisition: captures from the instrument or its emulator as
// they arrive, with the interpreter free while the acquisition waits.
#include <pybind11/stl.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "ModuleObjects.h"
#include "ScriptCapture.h"
#include "acquisition/AcquisitionCodes.h"
#include "acquisition/HardwareSession.h"
#include "document/ProjectFile.h"
#include "document/ProjectRecord.h"
#include "trigger/TriggerModel.h"

namespace korvix_py {

// Splits `value` into an edge type and a signal, accepting the text form or a two-element tuple,
// and turns each into its code. With `names` given, a signal can also be resolved against that
// table; StartCapture passes the project's table or null, Find the capture's own. This function
// relies on Refuse throwing, since nothing after those calls handles a refused value.
std::pair<int, int> TriggerArgument(const py::object& value, const SignalTable* names) {
    const char* what =
        "'TYPE:SIGNAL' with TYPE rising, falling or either and SIGNAL a signal name or index 0-33";
    py::object type;
    py::object signal;
    if (py::isinstance<py::str>(value)) {
        // The text is cut at its first colon: "rising:A0" gives "rising" and "A0". Both halves
        // become Python strings so that they take the same path as the members of a tuple, where
        // the signal may also be an integer.
        const auto text = value.cast<std::string>();
        const size_t colon = text.find(':');
        if (colon == std::string::npos) Refuse("trigger", what, value);
        type = py::str(text.substr(0, colon));
        signal = py::str(text.substr(colon + 1));
    } else if (py::isinstance<py::tuple>(value) && py::len(value) == 2) {
        type = value[py::int_(0)];
        signal = value[py::int_(1)];
    } else {
        Refuse("trigger", what, value);
    }
    // Runs parallel to the list of words in the ChoiceArgument call below, whose result is the
    // index here: "falling" is choice 1 and gives kTriggerFallingEdge. Change the order of both
    // together.
    static constexpr int kTypes[] = {kTriggerRisingEdge, kTriggerFallingEdge, kTriggerAnyEdge};
    int t = 0;
    try {
        t = kTypes[ChoiceArgument(type, "trigger", {"rising", "falling", "either"})];
        return {t, SignalArgument(signal, "trigger", names)};
    } catch (const py::value_error&) {
        // The helpers complain about one half of the argument. Their ValueError is replaced by one
        // that quotes the whole value and the full syntax. Other exception types pass through
        // unchanged.
        Refuse("trigger", what, value);
    }
}

namespace {

// Both read and written by ChooseBackend: it supplies the backend when the caller names none, and
// receives the one decided on.
constexpr const char* kBackendVariable = "PROBELINK_BACKEND";
// The bound is applied before the count is narrowed to int, so the cast in StartCapture cannot
// lose bits.
constexpr long long kMaxCount = 1000000;
constexpr double kMaxTimeoutSeconds = 1e6;

// The device library picks its backend once per process, at its first call.
std::optional<std::string> chosenBackend;
// One acquisition at a time: there is one instrument, and one session owns it.
std::atomic<bool> acquisitionOpen{false};

// One run as Python sees it, wrapped around ScriptCapture. StartCapture claims acquisitionOpen,
// constructs the object and calls Start; Python then calls Next until StopIteration, or Close. The
// object holds the claim from construction and gives it up when the run ends, on Close or in the
// destructor, whichever comes first.
class Acquisition {
  public:
    explicit Acquisition(RunOptions options) : run_(std::move(options)) {}
    // No other thread is in Next(): a call there holds a reference to this object.
    ~Acquisition() {
        run_.Stop();
        Release();
    }

    // Runs with the interpreter released, so the outcome is examined after the inner block, when
    // Python exceptions may be raised again. Without an instrument the claim is given up before
    // the throw, so a later capture() call can proceed.
    void Start() {
        ScriptCapture::Outcome outcome;
        {
            py::gil_scoped_release release;
            outcome = run_.Start();
        }
        if (outcome == ScriptCapture::Outcome::kNoInstrument) {
            Release();
            throw InstrumentError(Said("Can't find hardware!") +
                                  " (no instrument found; demo=True gives demo captures)");
        }
    }

    // Waits for one capture and translates the outcome into a Python value or exception. A run
    // that has already stopped ends the iteration at once, without touching the mutex.
    py::object Next() {
        if (run_.Stopped()) throw py::stop_iteration();
        ArrivedCapture arrived;
        bool signalled = false;
        ScriptCapture::Outcome outcome;
        {
            // The interpreter lock must be released before nextMutex_ is taken. The callback below
            // acquires the interpreter lock while this thread holds the mutex, so a thread waiting
            // for the mutex with the interpreter lock held would deadlock with it. Destruction
            // runs in reverse, so the mutex is unlocked before the interpreter lock is taken back.
            py::gil_scoped_release release;
            std::lock_guard lock(nextMutex_);
            outcome = run_.Next(arrived, [&] {
                // The close request is tested first because it is atomic and needs no interpreter
                // lock.
                if (closeRequested_) return true;
                py::gil_scoped_acquire acquire;
                // PyErr_CheckSignals needs the interpreter lock and runs pending Python signal
                // handlers when called on the main thread. A nonzero result means that a handler
                // raised; the exception stays set in this thread, and `signalled` tells the switch
                // below that there is one to throw.
                signalled = PyErr_CheckSignals() != 0;
                return signalled;
            });
        }
        // Frees the slot as soon as the run is over, including after the last capture is fetched.
        // A script can then start another acquisition while it still holds this object.
        if (run_.Stopped()) Release();
        using O = ScriptCapture::Outcome;
        switch (outcome) {
            case O::kCapture: {
                // Each capture gets a document of its own, built from the project bytes that came
                // with it, so captures kept in a list do not overwrite one another. Publishing
                // comes second because it puts the samples into the document just built.
                Document doc = DocumentFromProjectBytes(arrived.project);
                doc->Capture().Publish(arrived.capture);  // with its trigger sample and cursor
                return py::cast(CaptureHandle{doc});
            }
            case O::kInterrupted:
                // Two causes share this outcome. A signal handler left a Python exception pending,
                // which error_already_set picks up and rethrows; a close() from another thread
                // left none, so the loop just ends.
                if (signalled) throw py::error_already_set();  // KeyboardInterrupt, the run ended
                throw py::stop_iteration();
            case O::kFinished:
                throw py::stop_iteration();
            case O::kTimedOut:
                // TimeoutError is set through the C API and then thrown as the pending exception.
                // The number is that of the capture being waited for: with 2 of 5 delivered the
                // text says "capture 3 of 5".
                PyErr_SetString(PyExc_TimeoutError,
                                ("timed out waiting for capture " + std::to_string(run_.Delivered() + 1) +
                                 " of " + std::to_string(run_.Count()))
                                    .c_str());
                throw py::error_already_set();
            case O::kLost:
                throw InstrumentError("the instrument was lost and is not back; " + Tally());
            case O::kRefused:
                throw InstrumentError(Said("") + " (the instrument refused a setting; " + Tally() + ")");
            case O::kNoInstrument:
                // Start has already reported a missing instrument by throwing, so here the outcome
                // merely ends the iteration.
                break;
        }
        throw py::stop_iteration();
    }

    // Can be called from another thread while Next waits, and again after the run has ended, since
    // Release then does nothing.
    void Close() {
        // Must be set before the mutex is requested. A waiting Next holds nextMutex_ and leaves
        // early when its callback sees this flag; in the other order close() would sit here until
        // a capture arrived or the wait ended by itself.
        closeRequested_ = true;
        {
            // Released before locking for the same reason as in Next: its callback may need the
            // interpreter lock before it can return and let go of the mutex.
            py::gil_scoped_release release;
            std::lock_guard lock(nextMutex_);
            run_.Stop();
        }
        Release();
    }

    const ScriptCapture& Run() const { return run_; }

  private:
    // The messages the program would have shown, or `fallback`.
    std::string Said(const std::string& fallback) const {
        // Messages are joined with single spaces, in the order run_ keeps them.
        std::string text;
        for (const std::string& m : run_.Messages()) text += (text.empty() ? "" : " ") + m;
        return text.empty() ? fallback : text;
    }
    // Progress for the error texts, for example "2 of 5 captures delivered".
    std::string Tally() const {
        return std::to_string(run_.Delivered()) + " of " + std::to_string(run_.Count()) +
               " captures delivered";
    }
    // Gives up the process-wide claim at most once per object. Without the open_ test, an old
    // finished object destroyed late would clear acquisitionOpen while a newer acquisition holds
    // it, and a third could then start beside the second.
    void Release() {
        if (open_) acquisitionOpen = false;
        open_ = false;
    }

    ScriptCapture run_;
    // Keeps Next and the Stop in Close from running at the same time. Take it only with the
    // interpreter lock released.
    std::mutex nextMutex_;
    // Atomic because Next's callback reads it without the interpreter lock.
    std::atomic<bool> closeRequested_{false};
    // True while this object holds the claim on acquisitionOpen. A plain bool is enough because
    // Release runs with the interpreter lock held.
    bool open_ = true;
};

// "emulator" or "emulator:OPTIONS" for the emulator, else what the environment names.
std::string ChooseBackend(const py::object& emulate) {
    std::string wanted;
    // False means the same as None: no emulator is asked for, and the environment decides. An
    // environment that names an emulator therefore still applies with emulate=False.
    if (emulate.is_none() || (py::isinstance<py::bool_>(emulate) && !emulate.cast<bool>())) {
        const char* env = std::getenv(kBackendVariable);
        wanted = env ? env : "";
    } else if (py::isinstance<py::bool_>(emulate)) {
        wanted = "emulator";
    } else if (py::isinstance<py::str>(emulate)) {
        const auto options = emulate.cast<std::string>();
        // "bench" becomes "emulator:bench", while an empty text means the emulator's defaults, as
        // True does.
        wanted = options.empty() ? "emulator" : "emulator:" + options;
    } else {
        Refuse("emulate", "emulator options such as \"bench\" or \"counter,instant\", True or None", emulate);
    }
    // The whole text is compared, options included. After a first run with "bench", asking for
    // "counter" is refused too, because "emulator:bench" and "emulator:counter" differ.
    if (chosenBackend && *chosenBackend != wanted)
        throw Error("this process reaches the instrument through '" +
                    (chosenBackend->empty() ? std::string("ftdi") : *chosenBackend) +
                    "' already and cannot switch to '" + (wanted.empty() ? std::string("ftdi") : wanted) +
                    "'; use another Python process for it");
    // Has to happen before the device library's first call, which reads the choice. It also means
    // that a later capture() with emulate=None finds this value in the environment and so keeps to
    // the same backend.
    setenv(kBackendVariable, wanted.c_str(), 1);
    return wanted;
}

std::unique_ptr<Acquisition> StartCapture(const py::object& emulate, bool demo, const py::object& rate,
                                          const py::object& mode, const py::object& count,
                                          const py::object& trigger, const py::object& external,
                                          bool compress, const py::object& pretrigger,
                                          const py::object& levelA, const py::object& levelB, bool autoset,
                                          const py::object& timeout, const py::object& project) {
    // The options are filled and checked before anything shared is touched, so a bad argument
    // raises with no claim to undo. An argument left at None is not written, which leaves the
    // field as RunOptions initialises it.
    RunOptions o;
    o.demo = demo;
    o.mode = ChoiceArgument(mode, "mode", {"auto", "normal", "single", "force"});
    o.count = static_cast<int>(IntegerArgument(count, "count", 1, kMaxCount));
    // The project is read before the trigger because `names` lets the trigger use the project's
    // signal names. The pointer leads into the caller's document and is used during this call
    // only; the run itself gets the encoded record.
    const SignalTable* names = nullptr;
    if (!project.is_none()) {
        if (!py::isinstance<ProjectHandle>(project)) Refuse("project", "a korvix.Project", project);
        CLADoc& doc = *project.cast<ProjectHandle&>().doc;
        names = &doc.signalTable;
        o.startProject = EncodeProjectRecord(RecordFromDocument(doc));
    }
    if (!rate.is_none()) o.rate = RateArgument(rate, "rate");
    if (!trigger.is_none()) o.trigger = TriggerArgument(trigger, names);
    if (!external.is_none()) o.external = ChoiceArgument(external, "external_clock", {"ACLK", "BCLK"});
    o.compress = compress;
    if (!pretrigger.is_none())
        o.preTrigger = static_cast<int>(IntegerArgument(pretrigger, "pretrigger", 1, 100));
    if (!levelA.is_none())
        o.levels[0] = static_cast<float>(NumberArgument(levelA, "level_a", kLevelMinVolts, kLevelMaxVolts));
    if (!levelB.is_none())
        o.levels[1] = static_cast<float>(NumberArgument(levelB, "level_b", kLevelMinVolts, kLevelMaxVolts));
    o.autoSet = autoset;
    if (!timeout.is_none()) o.timeout = NumberArgument(timeout, "timeout", 0, kMaxTimeoutSeconds);

    // exchange tests and claims in one step, so of two threads arriving together just one sees
    // false and goes on.
    if (acquisitionOpen.exchange(true))
        throw Error("an acquisition is open already: close() it (or end its loop) before starting another");
    std::unique_ptr<Acquisition> a;
    // Until the Acquisition exists nobody else would give the claim back, so a failure in here
    // must clear the flag by hand. The backend is recorded after construction succeeds; an attempt
    // that fails earlier does not bind the process to it.
    try {
        const std::string backend = ChooseBackend(emulate);
        a = std::make_unique<Acquisition>(std::move(o));
        chosenBackend = backend;
    } catch (...) {
        acquisitionOpen = false;
        throw;
    }
    // Outside the try block because the object now owns the claim. If Start throws, `a` is
    // destroyed on the way out, and its destructor stops the run and releases the slot.
    a->Start();
    return a;
}

}  // namespace

// Returning the reference from __iter__ and __enter__ gives Python the wrapper it already has,
// since pybind11 looks up known instances first. __exit__ returns None, so an exception raised
// inside the with block still propagates after the run is closed.
void BindAcquisition(py::module_& m) {
    py::class_<Acquisition>(
        m, "Acquisition",
        "A running acquisition, made by korvix.capture(): iterate it for the captures\n"
        "(korvix.Capture) as they arrive. Waiting leaves the interpreter to other threads;\n"
        "Ctrl+C (KeyboardInterrupt) or close() stops the instrument and ends the run.\n"
        "Usable as a context manager.")
        .def("__iter__", [](Acquisition& a) -> Acquisition& { return a; })
        .def("__next__", &Acquisition::Next,
             "Waits for the next capture. Raises StopIteration after `count` captures,\n"
             "TimeoutError after `timeout` seconds without one, korvix.InstrumentError when the\n"
             "instrument refused a setting or was lost.")
        .def("close", &Acquisition::Close, "Stops the acquisition and waits for its thread to end.")
        .def("__enter__", [](Acquisition& a) -> Acquisition& { return a; })
        .def("__exit__", [](Acquisition& a, const py::args&) { a.Close(); })
        .def_property_readonly(
            "running", [](const Acquisition& a) { return !a.Run().Stopped(); },
            "True until the run has ended (all captures delivered, closed, interrupted or failed).")
        .def_property_readonly(
            "delivered", [](const Acquisition& a) { return a.Run().Delivered(); },
            "Captures handed out so far.")
        .def_property_readonly(
            "count", [](const Acquisition& a) { return a.Run().Count(); }, "Captures asked for.")
        .def_property_readonly(
            "demo", [](const Acquisition& a) { return a.Run().Demo(); },
            "True when no instrument was found and demo captures are made (demo=True).")
        .def_property_readonly(
            "messages", [](const Acquisition& a) { return a.Run().Messages(); },
            "The messages the program would have shown in a box, in order.");

    // StartCapture itself takes and inspects Python objects, so the interpreter lock is held on
    // entry; just the wait inside Acquisition::Start gives it up. The returned unique_ptr passes
    // ownership to Python, whose last reference then ends the run.
    m.def("capture", &StartCapture, py::arg("emulate") = py::none(), py::kw_only(), py::arg("demo") = false,
          py::arg("rate") = py::none(), py::arg("mode") = "auto", py::arg("count") = 1,
          py::arg("trigger") = py::none(), py::arg("external_clock") = py::none(),
          py::arg("compress") = false, py::arg("pretrigger") = py::none(), py::arg("level_a") = py::none(),
          py::arg("level_b") = py::none(), py::arg("autoset") = false, py::arg("timeout") = py::none(),
          py::arg("project") = py::none(),
          "capture(emulate=None, *, demo=False, rate=None, mode='auto', count=1, trigger=None,\n"
          "        external_clock=None, compress=False, pretrigger=None, level_a=None, level_b=None,\n"
          "        autoset=False, timeout=None, project=None) -> korvix.Acquisition\n"
          "\n"
          "Runs the program's acquisition (hardware session, acquisition thread, command flow)\n"
          "without a window: searches the instrument, sends every setting, optionally runs AutoSet,\n"
          "then captures in the chosen mode. Iterate the result for the captures as they arrive.\n"
          "\n"
          "  emulate         emulator options (\"bench\", \"counter,instant\", ...; True for the\n"
          "                  defaults), or None for a real instrument (or what PROBELINK_BACKEND\n"
          "                  names). A process keeps the backend of its first acquisition.\n"
          "  demo            without an instrument make demo captures instead of raising\n"
          "  rate            a rate text as in korvix.RATES (\"800 KS/s\") or its index 0-17\n"
          "  mode            'auto', 'normal', 'single' or 'force' (the Force Trigger button)\n"
          "  count           captures to deliver, 1-1000000; single and force runs are repeated\n"
          "  trigger         'rising:A0', 'falling:BCLK', 'either:5' or a (type, signal) pair\n"
          "  external_clock  'ACLK' or 'BCLK' to sample on that external clock\n"
          "  compress        compressed capture (value/repeat pairs)\n"
          "  pretrigger      pre-trigger share 1-100 %\n"
          "  level_a/level_b thresholds in volts, -6 to 6\n"
          "  autoset         run AutoSet first; the captures use the rate and levels it chose\n"
          "  timeout         seconds to wait for each capture (TimeoutError), None for ever\n"
          "  project         a korvix.Project whose settings, names and buses to start from\n"
          "\n"
          "Raises korvix.InstrumentError (\"Can't find hardware!\") when no instrument is found and\n"
          "demo is False; ValueError for a value outside its range.");
}

}  // namespace korvix_py
