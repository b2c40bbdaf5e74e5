// SPDX-License-Identifier: GPL-3.0-or-later
// Capture.find and Capture.stats: the places a trigger would have fired, and the pulses of a
// signal or bus, as korvix-cli find and stats count them.
#include <pybind11/stl.h>

#include <utility>

#include "ModuleObjects.h"
#include "decode/PulseStatistics.h"
#include "document/CLADoc.h"
#include "document/TriggerSearch.h"
#include "trigger/TriggerFind.h"
#include "trigger/TriggerModel.h"

namespace korvix_py {

namespace {

// A mark's name, 'T' for the trigger, or a sample number.
std::int64_t PlaceArgument(const CLADoc& doc, const CaptureBuffer& capture, const py::handle& value,
                           const char* name) {
    // Text is tried as 'T' first, so a mark with that name cannot be reached by it. Among marks
    // sharing a name the first in the list wins, and an unknown name falls through to the refusal
    // at the end.
    if (py::isinstance<py::str>(value)) {
        const auto text = value.cast<std::string>();
        if (text == "T") return capture.triggerSample;
        for (const Mark& m : doc.marks.marks)
            if (m.name == text) return m.position;
    } else if (py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value)) {
        // Python's bool is a subclass of int, hence the explicit exclusion above: start=True is
        // refused instead of meaning sample 1. No upper limit from the capture's length is applied
        // here.
        return IntegerArgument(value, name, 0, INT64_MAX);
    }
    Refuse(name, "a sample number, a mark's name or 'T'", value);
}

// Creates Python objects, so it must be called with the interpreter lock held; Stats does so after
// its unlocked sections.
py::dict SpreadOf(const Spread& s) {
    py::dict d;
    d["count"] = s.count;
    d["min"] = s.min;
    d["mean"] = s.mean;
    d["max"] = s.max;
    d["stddev"] = s.stddev;
    return d;
}

py::dict Stats(const CaptureHandle& c, const py::object& signal, const py::object& bus,
               const py::object& start, const py::object& end) {
    CLADoc& doc = *c.doc;
    // The figures come from this one snapshot, so a capture published during the count cannot mix
    // into them.
    const CaptureBuffer capture = doc.Capture().Snapshot();
    // Equal answers mean that both were given or neither was; one comparison refuses both cases.
    if (signal.is_none() == bus.is_none()) throw py::type_error("stats takes signal= or bus=, one of them");
    std::int64_t from = start.is_none() ? 0 : PlaceArgument(doc, capture, start, "start");
    std::int64_t to = end.is_none() ? capture.SampleCount() : PlaceArgument(doc, capture, end, "end");
    // Reversed ends are put in order instead of refused: start=900, end=100 counts samples 100 to
    // 899, and the returned dict reports start 100 and end 900.
    if (from > to) std::swap(from, to);
    PulseStatistics s;
    if (!signal.is_none()) {
        const int index = SignalArgument(signal, "signal", &doc.signalTable);
        py::gil_scoped_release release;
        s = SignalStatistics(capture, index, from, to);
    } else {
        const BusEntry* found = nullptr;
        const std::string name = py::isinstance<py::str>(bus) ? bus.cast<std::string>() : std::string();
        // The search does not stop at a match, so with duplicate names the last bus is taken.
        for (const BusEntry& b : doc.signalTable.buses)
            if (b.name == name) found = &b;
        if (!found) {
            std::string names;
            for (const BusEntry& b : doc.signalTable.buses)
                names += (names.empty() ? "'" : ", '") + b.name + "'";
            Refuse("bus", "the name of one of the project's buses (" + names + ")", bus);
        }
        // Copied out before the interpreter lock is released: `found` points into the document's
        // bus table, which other Python threads could change during the count.
        const std::uint64_t mask = found->mask;
        py::gil_scoped_release release;
        s = BusStatistics(capture, mask, from, to);
    }
    py::dict d;
    d["start"] = from;
    d["end"] = to;
    // On an external clock the time between samples is unknown, so None is given. The cast to
    // py::object gives both branches of the conditional a common type.
    d["sample_period"] =
        capture.timing.externalClock ? py::object(py::none()) : py::float_(doc.PeriodOf(capture));
    d["edges"] = s.edges;
    d["high"] = SpreadOf(s.high);
    d["low"] = SpreadOf(s.low);
    d["widths"] = SpreadOf(s.widths);
    d["periods"] = SpreadOf(s.periods);
    d["duty"] = SpreadOf(s.duty);
    return d;
}

// Brings either source of the condition into the same form, two settings and a combination, and
// runs one search over a snapshot.
std::vector<std::pair<std::int64_t, std::int64_t>> Find(const CaptureHandle& c, const py::object& trigger) {
    CLADoc& doc = *c.doc;
    const CaptureBuffer capture = doc.Capture().Snapshot();
    TriggerSetting a{};
    TriggerSetting b{};
    // A trigger passed by the caller is a single edge, so unit A alone decides. Unit B stays out
    // of it with kEdgeNone, set below.
    int combination = kOnlyA;
    if (trigger.is_none()) {
        // The project's own trigger, as the instrument is programmed with it.
        const TriggerCondition own = DocumentTrigger(doc, capture);
        a = own.a;
        b = own.b;
        combination = own.combination;
    } else {
        const auto [type, signal] = TriggerArgument(trigger, &doc.signalTable);
        static constexpr int kEdges[] = {kEdgeRising, kEdgeFalling, kEdgeRisingOrFalling};
        // TriggerArgument answers in kTrigger codes while the search wants kEdge codes.
        // 'falling:BCLK' arrives as kTriggerFallingEdge, takes index 1 and becomes kEdgeFalling;
        // whatever is neither rising nor falling is the either-edge case.
        a.edgeType = kEdges[type == kTriggerRisingEdge ? 0 : type == kTriggerFallingEdge ? 1 : 2];
        a.edgeEnable = 1;
        a.edgeSignal = signal;
        b.edgeType = kEdgeNone;
    }
    std::vector<trigger::Hit> hits;
    {
        // The search uses local copies alone, so other Python threads may run meanwhile. The list
        // of hits is turned into Python tuples on return, with the lock held again.
        py::gil_scoped_release release;
        hits = trigger::FindInCapture(capture, combination, a, b);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    out.reserve(hits.size());
    for (const trigger::Hit& h : hits) out.emplace_back(h.first, h.End());
    return out;
}

}  // namespace

// Adds to the class object that BindCapture created, so it has to be called after that class is
// registered.
void BindCaptureAnalysis(py::class_<CaptureHandle>& capture) {
    capture
        .def("find", &Find, py::arg("trigger") = py::none(),
             "Every place of the capture at which the trigger would have fired, as (first, end)\n"
             "pairs: the stretch of samples first ... end - 1 at which the condition holds (the\n"
             "trigger fires at its first sample). trigger='rising:A0', 'falling:BCLK', 'either:5'\n"
             "or a (type, signal) pair; None takes the project's own trigger setting (both units\n"
             "and their combination). As korvix-cli find prints them.")
        .def("stats", &Stats, py::kw_only(), py::arg("signal") = py::none(), py::arg("bus") = py::none(),
             py::arg("start") = py::none(), py::arg("end") = py::none(),
             "Statistics of every complete pulse of a signal (signal=) or of the stretches between\n"
             "a bus's value changes (bus=, by name) over samples start ... end - 1 (sample numbers,\n"
             "mark names or 'T'; default the whole capture), as korvix-cli stats --json counts\n"
             "them: a dict of start, end, sample_period (None on an external clock), edges, and\n"
             "high, low, widths, periods (in samples) and duty (0-1), each a dict of count, min,\n"
             "mean, max and stddev. A pulse cut by the range's ends is not counted.");
}

}  // namespace korvix_py
