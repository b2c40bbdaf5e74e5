// SPDX-License-Identifier: GPL-3.0-or-later
// korvix.Project and the objects it hands out: signals, buses, marks, measurements, settings.
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>

#include "ModuleObjects.h"
#include "base/SampleRates.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "document/ProjectRecord.h"

namespace korvix_py {

namespace {

// Gives Python a project and the objects reached from it, as classes over one shared document.
// Signals and settings are views whose setters write to the document at once. Buses, marks and
// measurements are values: a getter copies them out, and assigning a list checks the whole list,
// builds the document's own entries and then replaces the old ones. Measurements refer to marks by
// name on the Python side and by id in the document, so new marks have to be assigned before
// measurements that use them. Loading and saving run without the GIL and report failure as
// FileError.
const char* const kOrders[] = {"lsb", "msb"};
// A text's position in these tables is the number the document stores. BusOf reads the tables,
// while EntryOf lists the same texts again for ChoiceArgument, so both places have to keep the
// same order.
const char* const kStyles[] = {"analog", "digital"};
const char* const kFormats[] = {"bin", "dec", "hex"};
// Reserved as an endpoint name: EndpointId tests for it before it looks at the marks, so a mark
// that is itself called "T" cannot be chosen by name.
constexpr const char* kTriggerName = "T";

// One of the 34 signals of a project; its name is the project's.
struct SignalView {
    // Shared ownership keeps the document alive while Python holds a signal, even after the
    // Project object is gone.
    Document doc;
    int index = 0;
};

// A bus as a value: its members by default signal name.
struct BusValue {
    std::string name;
    std::vector<std::string> signals;
    std::string order = "lsb";
    std::string style = "digital";
    std::string format = "hex";
    // -1 stands for a bus not yet in a project; AssignIds replaces a negative id when the list is
    // assigned. Python can read the id but not set it.
    int id = -1;
};

struct MarkValue {
    std::string name;
    // Wider than the 32 bits the document keeps, so that SetMarks can see a position that is too
    // large and refuse it instead of cutting it off.
    std::int64_t position = 0;
    std::uint32_t colour = 0;
    int id = -1;
};

struct MeasurementValue {
    std::string kind = "Interval";
    std::string start = kTriggerName;
    std::string end = kTriggerName;
    std::string signal = "ACLK";
    std::string text;  // the measurement panel's line, filled when read from a project
};

struct SettingsView {
    Document doc;
};

// Walks the mask from signal 0 upwards, so the names come out in signal index order whatever order
// the bus was built with. The stored numbers are clamped before they index the text tables, so an
// odd value in the document cannot read past their ends.
BusValue BusOf(const BusEntry& b) {
    BusValue v;
    v.name = b.name;
    for (int s = 0; s < kSignalCount; ++s)
        if (SignalTable::TestMaskBit(b.mask, s)) v.signals.push_back(SignalName(s));
    v.order = kOrders[std::clamp<int>(b.order, 0, kBusOrderCount - 1)];
    v.style = kStyles[std::clamp<int>(b.style, 0, kBusStyleCount - 1)];
    v.format = kFormats[std::clamp<int>(b.format, 0, kFormatCount - 1)];
    v.id = b.id;
    return v;
}

// The way back from BusOf, except for the id, which SetBuses fills in. It throws a ValueError for
// an empty name, an unknown signal or text, or a bus without signals, and touches nothing but its
// own entry.
BusEntry EntryOf(const BusValue& v, const SignalTable& names) {
    BusEntry e;
    e.name = v.name;
    if (e.name.empty()) throw py::value_error("a bus needs a name");
    // The members become bits of a mask, so their order in the list is lost and a repeated signal
    // counts once: ['A1', 'A0', 'a1'] sets bits 2 and 4. Project names work too, since the signal
    // table is passed along.
    for (const std::string& s : v.signals)
        SignalTable::SetMaskBit(e.mask, SignalArgument(py::str(s), "Bus.signals", &names), 1);
    if (e.mask == 0) throw py::value_error("bus '" + v.name + "' has no signals");
    // The position found is the stored number, so 'msb' is kept as 1. The texts are checked only
    // here, when the bus is assigned, because the Python object accepts any string.
    e.order = static_cast<uint8_t>(ChoiceArgument(py::str(v.order), "Bus.order", {"lsb", "msb"}));
    e.style = static_cast<uint8_t>(ChoiceArgument(py::str(v.style), "Bus.style", {"analog", "digital"}));
    e.format = ChoiceArgument(py::str(v.format), "Bus.format", {"bin", "dec", "hex"});
    return e;
}

// Ids kept where they are unique, new ones after the highest otherwise.
template <typename T, typename Id>
void AssignIds(std::vector<T>& list, Id id) {
    // The first pass finds the highest id in the whole list before any is given out, so a new id
    // cannot meet one that stands further down. Ids 3, -1, 3 start with next = 4 and become 3, 4,
    // 5: the first holder of a duplicate keeps it. The id function must return a reference, since
    // the ids are written through it.
    int next = 0;
    for (T& t : list) next = std::max(next, id(t) + 1);
    std::vector<int> used;
    for (T& t : list) {
        if (id(t) < 0 || std::find(used.begin(), used.end(), id(t)) != used.end()) id(t) = next++;
        used.push_back(id(t));
    }
}

std::string EndpointName(const MarkManager& marks, int32_t id) {
    return id == kTriggerEndpoint ? kTriggerName : marks.MarkName(id);
}

// The reverse of EndpointName. When several marks have the same name, the first in the list is
// taken. The error lists what would have been accepted, for example "Measurement.start takes a
// mark name ('T', 'M1', 'M2'), not 'M9'".
int32_t EndpointId(const MarkManager& marks, const std::string& name, const char* what) {
    if (name == kTriggerName) return kTriggerEndpoint;
    for (const Mark& k : marks.marks)
        if (k.name == name) return k.id;
    std::string names = "'T'";
    for (const Mark& k : marks.marks) names += ", '" + k.name + "'";
    throw py::value_error(std::string(what) + " takes a mark name (" + names + "), not '" + name + "'");
}

// The period of the capture's own rate, which its measurements are read at.
double PeriodOf(const CLADoc& doc) {
    return doc.PeriodOf(doc.Capture().Snapshot());
}

// A project file has one rate and clock, the capture's own: a setting changed from a script
// times the capture as well, so that the file says what the script set.
void SetRate(CLADoc& doc, int rate) {
    doc.hardware.rateIndex = rate;
    doc.Capture().Edit([&](CaptureBuffer& c) { c.timing.rateIndex = rate; });
}

void SetExternalClock(CLADoc& doc, std::optional<int> source) {
    // Without a source only the flag is cleared, and the session and the capture both keep the
    // source they had. Both are changed alike here, as in SetRate.
    doc.hardware.externalClock = source ? 1 : 0;
    if (source) doc.hardware.externalSource = *source;
    doc.Capture().Edit([&](CaptureBuffer& c) {
        c.timing.externalClock = source ? 1 : 0;
        if (source) c.timing.externalSource = *source;
    });
}

std::vector<MeasurementValue> MeasurementsOf(CLADoc& doc) {
    // Has to come before the loop: the texts depend on the current marks and period, and the
    // rebuild can also shorten the list of measurements. Reading the measurements from Python may
    // therefore change the document.
    doc.marks.RebuildMeasurementTexts(PeriodOf(doc));
    std::vector<MeasurementValue> out;
    const MarkManager& m = doc.marks;
    for (size_t i = 0; i < m.measurements.size(); ++i) {
        const Measurement& x = m.measurements[i];
        MeasurementValue v;
        // The kind and the signal are clamped because they are used as indexes, and the document's
        // values are not taken to be in range.
        v.kind = m.kindNames[std::clamp<int>(x.kind, 0, kMeasurementKindCount - 1)];
        v.start = EndpointName(m, x.fromMark);
        v.end = EndpointName(m, x.toMark);
        v.signal = SignalName(std::clamp(x.signal, 0, kSignalCount - 1));
        // The texts are a separate list matched by position; a measurement without a partner there
        // keeps an empty text.
        if (i < m.measurementTexts.size()) v.text = m.measurementTexts[i];
        out.push_back(v);
    }
    return out;
}

std::string ColourText(std::uint32_t colour) {
    // Room for "0x", the eight digits a 32-bit value can need and the closing zero, 11 characters
    // in all. Smaller values are padded to six digits, so 0xFFFF reads 0x00FFFF.
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

// Strips spaces and tabs only. SetMarks uses it just to test for a blank name; the mark keeps its
// name as given, outer spaces included.
std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Collects the new marks in a local list first, so a refused name or position leaves the project's
// marks as they were.
void SetMarks(CLADoc& doc, const std::vector<MarkValue>& values) {
    std::vector<Mark> marks;
    for (const MarkValue& v : values) {
        if (Trimmed(v.name).empty()) throw py::value_error("a mark needs a name that is not blank");
        if (v.position < 0 || v.position > INT32_MAX)
            Refuse("Mark.position", "a sample number from 0 to 2147483647", py::int_(v.position));
        Mark k;
        k.name = v.name;
        k.position = static_cast<int32_t>(v.position);
        // Keeps the three colour bytes and drops the top one without an error: 0xFF00FFFF becomes
        // 0x00FFFF.
        k.colour = v.colour & 0xFFFFFFu;
        k.id = v.id;
        marks.push_back(k);
    }
    // Measurements hold mark ids, not names. A mark that was read from the project, renamed and
    // assigned back keeps its id, and so its measurements still point to it. A mark made in Python
    // arrives with -1 and is numbered after the highest id in the assigned list.
    AssignIds(marks, [](Mark& k) -> int32_t& { return k.id; });
    doc.marks.marks = marks;
    doc.marks.RebuildMeasurementTexts(PeriodOf(doc));  // drops measurements of vanished marks
}

// Replaces the whole list, and only after every entry has passed. Mark names are looked up among
// the marks the document has at this moment. The text of a value is ignored, since it is worked
// out again on reading.
void SetMeasurements(CLADoc& doc, const std::vector<MeasurementValue>& values) {
    std::vector<Measurement> list;
    for (const MeasurementValue& v : values) {
        Measurement x;
        // -1 means that no kind matched. The names come from the document's own table, and the
        // match is exact.
        x.kind = -1;
        for (int k = 0; k < kMeasurementKindCount; ++k)
            if (doc.marks.kindNames[k] == v.kind) x.kind = k;
        if (x.kind < 0)
            Refuse("Measurement.kind", "'Interval', 'Rate', 'Transitions' or 'Cycles'", py::str(v.kind));
        x.fromMark = EndpointId(doc.marks, v.start, "Measurement.start");
        x.toMark = EndpointId(doc.marks, v.end, "Measurement.end");
        x.signal = SignalArgument(py::str(v.signal), "Measurement.signal", &doc.signalTable);
        // A measurement has no id on the Python side, so it is numbered by its place in the list:
        // 0, 1, 2 and so on.
        x.id = static_cast<int32_t>(list.size());
        list.push_back(x);
    }
    doc.marks.measurements = list;
}

// Converts and checks everything before taking the lock, so a bad bus throws while the old buses
// are still in place. Ids of buses read from the project are kept, and new ones are numbered by
// AssignIds.
void SetBuses(CLADoc& doc, const std::vector<BusValue>& values) {
    BusList buses;
    for (const BusValue& v : values) {
        BusEntry e = EntryOf(v, doc.signalTable);
        e.id = v.id;
        buses.push_back(e);
    }
    AssignIds(buses, [](BusEntry& b) -> int32_t& { return b.id; });
    // Held over both steps, so that code which takes editMutex cannot see the new buses with rows
    // that still belong to the old ones.
    std::lock_guard lock(doc.editMutex);
    doc.signalTable.buses = buses;
    doc.SyncRowsWithBuses();
}

// The path is converted first because that calls into Python and needs the GIL. The document is
// new, so when reading fails it is dropped with the exception and no half-read project reaches the
// script.
ProjectHandle LoadProject(const py::object& path) {
    const std::string file = PathArgument(path, "path");
    ProjectHandle p{NewDocument(), {}};
    std::string message;
    bool ok = false;
    {
        // Lets other Python threads run during the file access. The inner block ends right after
        // the call, so the GIL is held again before an error is thrown or the result is converted.
        py::gil_scoped_release release;
        ok = ReadProject(*p.doc, file, &message, &p.changes);
    }
    if (!ok) throw FileError(message);
    return p;
}

ProjectHandle NewProject() {
    ProjectHandle p{NewDocument(), {}};
    p.doc->NewDocumentDefaults();
    // The demo's pause paces a running demo acquisition; a script waits for nothing here.
    p.doc->hardware.SetPauseClock([](int) {});
    p.doc->hardware.MakeDemoCapture();
    // Takes the clock that does not wait out again, so that it serves only the capture made above
    // and not a later acquisition on this document.
    p.doc->hardware.SetPauseClock(nullptr);
    return p;
}

// A null result means the internal clock, and pybind11 hands a null C string to Python as None. A
// source other than 0 reads as BCLK.
const char* ExternalName(const HardwareSession& hw) {
    if (!hw.externalClock.load()) return nullptr;
    return hw.externalSource.load() == 0 ? "ACLK" : "BCLK";
}

// Registers the signal view and the three value classes. The value constructors store what they
// are given; names, ranges and choices are checked when a list is assigned to the project.
void BindValues(py::module_& m) {
    py::class_<SignalView>(m, "Signal", "One of the 34 inputs of a project, with the project's name for it.")
        .def_property_readonly(
            "index", [](const SignalView& s) { return s.index; },
            "Signal index 0-33: 0 ACLK, 1 BCLK, 2 + 2k Ak, 3 + 2k Bk; bit `index` of a sample word.")
        .def_property_readonly(
            "default_name", [](const SignalView& s) { return SignalName(s.index); },
            "The input's own name: ACLK, BCLK, A0-A15, B0-B15.")
        .def_property(
            "name", [](const SignalView& s) { return s.doc->signalTable.GetSignalName(s.index); },
            [](SignalView& s, const std::string& name) {
                // The rename takes the same mutex as SetBuses, since both change the signal table.
                std::lock_guard lock(s.doc->editMutex);
                s.doc->signalTable.SetSignalName(s.index, name);
            },
            "The name the project gives the signal (UTF-8); settable.")
        .def("__repr__", [](const SignalView& s) {
            return "<korvix.Signal " + SignalName(s.index) + " '" +
                   s.doc->signalTable.GetSignalName(s.index) + "'>";
        });

    // The signals attribute is converted to a new Python list on each read, so
    // bus.signals.append('A1') changes only that copy. A script has to assign a whole list to
    // bus.signals, and then the buses to the project.
    py::class_<BusValue>(m, "Bus",
                         "A bus: signals read together as one value. A value object; assign the list\n"
                         "back to Project.buses to change the project.")
        .def(py::init([](std::string name, std::vector<std::string> signals, std::string order,
                         std::string style, std::string format) {
                 return BusValue{std::move(name),  std::move(signals), std::move(order),
                                 std::move(style), std::move(format),  -1};
             }),
             py::arg("name"), py::arg("signals"), py::arg("order") = "lsb", py::arg("style") = "digital",
             py::arg("format") = "hex",
             "Bus(name, signals, order='lsb', style='digital', format='hex'): signals by name or index;\n"
             "order 'lsb' makes the lowest signal index bit 0, 'msb' the most significant bit;\n"
             "style 'analog' or 'digital'; format 'bin', 'dec' or 'hex'.")
        .def_readwrite("name", &BusValue::name, "The bus's name.")
        .def_readwrite("signals", &BusValue::signals,
                       "Member signals by default name, in signal index order.")
        .def_readwrite("order", &BusValue::order, "'lsb' or 'msb': which end is bit 0.")
        .def_readwrite("style", &BusValue::style, "'analog' or 'digital' drawing.")
        .def_readwrite("format", &BusValue::format, "'bin', 'dec' or 'hex' value texts.")
        .def_readonly("id", &BusValue::id, "The bus's id in its project (-1 for a new bus).")
        .def("__repr__", [](const BusValue& b) {
            std::string s = "korvix.Bus('" + b.name + "', [";
            // Puts a comma before every name but the first, so the text reads like the call that
            // makes the bus: korvix.Bus('D', ['A0', 'A1'], order='lsb', and so on.
            for (size_t i = 0; i < b.signals.size(); ++i) s += (i ? ", '" : "'") + b.signals[i] + "'";
            return s + "], order='" + b.order + "', style='" + b.style + "', format='" + b.format + "')";
        });

    py::class_<MarkValue>(m, "Mark",
                          "A named, coloured sample position. A value object; assign the list back to\n"
                          "Project.marks to change the project.")
        .def(py::init([](std::string name, std::int64_t position, std::uint32_t colour) {
                 // The position is taken as given, even a negative one, and refused only when the
                 // mark is assigned to a project.
                 return MarkValue{std::move(name), position, colour, -1};
             }),
             py::arg("name"), py::arg("position"), py::arg("colour") = 0x00FFFF,
             "Mark(name, position, colour=0x00FFFF): colour as 0xBBGGRR (red in the low byte).")
        .def_readwrite("name", &MarkValue::name, "The mark's name, e.g. 'M1'.")
        .def_readwrite("position", &MarkValue::position, "Sample number.")
        .def_readwrite("colour", &MarkValue::colour, "Colour 0xBBGGRR, red in the low byte.")
        .def_readonly("id", &MarkValue::id, "The mark's id in its project (-1 for a new mark).")
        .def("__repr__", [](const MarkValue& k) {
            return "korvix.Mark('" + k.name + "', " + std::to_string(k.position) +
                   ", colour=" + ColourText(k.colour) + ")";
        });

    py::class_<MeasurementValue>(m, "Measurement",
                                 "A measurement between two marks ('T' is the trigger position). A value\n"
                                 "object; assign the list back to Project.measurements to change it.")
        .def(py::init([](std::string kind, std::string start, std::string end, std::string signal) {
                 // The text starts empty and is read-only in Python; it is filled in
                 // MeasurementsOf, on values that come from a project.
                 return MeasurementValue{std::move(kind), std::move(start), std::move(end), std::move(signal),
                                         ""};
             }),
             py::arg("kind"), py::arg("start") = kTriggerName, py::arg("end") = kTriggerName,
             py::arg("signal") = "ACLK",
             "Measurement(kind, start='T', end='T', signal='ACLK'): kind 'Interval', 'Rate',\n"
             "'Transitions' or 'Cycles'; start and end mark names; the signal counted by\n"
             "Transitions and Cycles.")
        .def_readwrite("kind", &MeasurementValue::kind, "'Interval', 'Rate', 'Transitions' or 'Cycles'.")
        .def_readwrite("start", &MeasurementValue::start, "Name of the first mark ('T': the trigger).")
        .def_readwrite("end", &MeasurementValue::end, "Name of the second mark ('T': the trigger).")
        .def_readwrite("signal", &MeasurementValue::signal, "Signal counted by Transitions and Cycles.")
        .def_readonly(
            "text", &MeasurementValue::text,
            "The measurement panel's line, e.g. '  Interval  T - M1 = 2.00us' (read from a project).")
        .def("__repr__", [](const MeasurementValue& x) {
            return "korvix.Measurement('" + x.kind + "', '" + x.start + "', '" + x.end + "', '" + x.signal +
                   "')";
        });
}

void BindSettings(py::module_& m) {
    // Unlike the value classes, these setters act on the project at once. Most take any Python
    // object and pass it to an argument function first, so a refused value leaves the setting
    // unchanged.
    py::class_<SettingsView>(m, "Settings",
                             "The acquisition settings a project carries; a view on the project, settable.")
        .def_property(
            "rate",
            [](const SettingsView& s) { return s.doc->hardware.rateNames[s.doc->hardware.rateIndex]; },
            [](SettingsView& s, const py::object& v) { SetRate(*s.doc, RateArgument(v, "rate")); },
            "Sample rate as the Sample Rate list writes it, e.g. '800 KS/s'; set by text or index 0-17.\n"
            "Setting it also times the project's capture at that rate: the file holds one rate.")
        .def_property_readonly(
            "rate_index", [](const SettingsView& s) { return s.doc->hardware.rateIndex.load(); },
            "Index 0-17 of the rate in korvix.RATES.")
        .def_property_readonly(
            "sample_period", [](const SettingsView& s) { return static_cast<double>(PeriodOf(*s.doc)); },
            "Seconds per sample at the rate (also kept with an external clock).")
        .def_property(
            "external_clock", [](const SettingsView& s) { return ExternalName(s.doc->hardware); },
            [](SettingsView& s, const py::object& v) {
                // ChoiceArgument's position is used directly as the source number, 0 for ACLK and
                // 1 for BCLK, which is how ExternalName reads it back. The two names must stay in
                // this order.
                SetExternalClock(*s.doc, v.is_none() ? std::nullopt
                                                     : std::optional<int>(ChoiceArgument(v, "external_clock",
                                                                                         {"ACLK", "BCLK"})));
            },
            "None for the internal clock, or 'ACLK' / 'BCLK' for sampling on that external clock\n"
            "(the capture's clock too, as for rate).")
        .def_property(
            "compressed", [](const SettingsView& s) { return s.doc->Capture().Compressed() != 0; },
            [](SettingsView& s, bool on) { s.doc->SetCompressed(on ? 1 : 0); },
            "Compressed capture (1024 value/repeat pairs); switching it on clears the pre-trigger.")
        .def_property(
            "pretrigger", [](const SettingsView& s) { return s.doc->hardware.preTriggerPercent.load(); },
            [](SettingsView& s, const py::object& v) {
                s.doc->hardware.preTriggerPercent =
                    static_cast<int>(IntegerArgument(v, "pretrigger", 1, 100));
            },
            "Pre-trigger share 1-100 %.")
        .def_property(
            "level_a", [](const SettingsView& s) { return s.doc->hardware.GetLevel(0).second; },
            [](SettingsView& s, const py::object& v) {
                // The first argument picks the level, 0 for A and 1 for B. The range is tested on
                // the double before it is narrowed to float, so a threshold set as 1.4 can read
                // back as 1.399999976158142.
                s.doc->hardware.SetLevel(
                    0, kLevelUserIndex,
                    static_cast<float>(NumberArgument(v, "level_a", kLevelMinVolts, kLevelMaxVolts)));
            },
            "Threshold of level A (ports A, ACLK) in volts, -6 to 6.")
        .def_property(
            "level_b", [](const SettingsView& s) { return s.doc->hardware.GetLevel(1).second; },
            [](SettingsView& s, const py::object& v) {
                s.doc->hardware.SetLevel(
                    1, kLevelUserIndex,
                    static_cast<float>(NumberArgument(v, "level_b", kLevelMinVolts, kLevelMaxVolts)));
            },
            "Threshold of level B (ports B, BCLK) in volts, -6 to 6.")
        .def_property_readonly(
            "trigger_type", [](const SettingsView& s) { return s.doc->hardware.Trigger().triggerType; },
            "The trigger dialog's type number of the project.")
        .def("__repr__", [](const SettingsView& s) {
            const HardwareSession& hw = s.doc->hardware;
            // Null for the internal clock, which the text below writes as a bare None; a clock
            // name is put in quotes.
            const char* ext = ExternalName(hw);
            return "<korvix.Settings rate='" + hw.rateNames[hw.rateIndex] +
                   "' external_clock=" + (ext ? std::string("'") + ext + "'" : std::string("None")) +
                   " pretrigger=" + std::to_string(hw.preTriggerPercent.load()) + ">";
        });
}

}  // namespace

Document NewDocument() {
    auto doc = std::make_shared<CLADoc>();
    // The marks and decoders are given pointers to parts of the same document. They stay valid
    // because the document is created in place by make_shared and then shared, not copied or
    // moved.
    doc->marks.SetSources(&doc->Capture(), &doc->signalTable);
    doc->decoders.SetSignalTable(&doc->signalTable);
    return doc;
}

// Fills a new document and returns it only when the whole read succeeded; a failure throws and
// lets the document go.
Document DocumentFromProjectBytes(const std::vector<std::uint8_t>& bytes) {
    Document doc = NewDocument();
    std::string message;
    if (!ReadProjectBytes(*doc, bytes.data(), bytes.size(), &message)) throw FileError(message);
    return doc;
}

void SaveDocument(CLADoc& doc, const std::string& path, std::vector<std::string>* changes) {
    std::string message;
    bool ok = false;
    {
        // Other Python threads can run while the file is written. The arguments are plain C++
        // values, so no Python object is touched without the GIL, and it is taken back before the
        // error is thrown.
        py::gil_scoped_release release;
        ok = WriteProject(doc, path, &message, changes);
    }
    if (!ok) throw FileError(message);
}

void BindProject(py::module_& m) {
    // The value and settings classes are registered before Project, so that pybind11 can write
    // their Python names in the signatures of Project's methods. The capture class is registered
    // later, which is enough because results are converted only when a method is called.
    BindValues(m);
    BindSettings(m);
    py::class_<ProjectHandle>(
        m, "Project",
        "A Korvix project (.kvx): capture, signals, buses, marks, measurements and\n"
        "settings. Project.load(path) reads one as the program does, Project.new() makes\n"
        "the one a fresh start saves; save(path) writes it byte for byte as the\n"
        "program does.")
        .def_static("load", &LoadProject, py::arg("path"),
                    "Reads a project file. Raises korvix.FileError with the program's message\n"
                    "(e.g. \"This file is Invalid! Can't open it!\") when it is refused.")
        .def_static("new", &NewProject,
                    "The project a fresh start in demo mode saves after its first demo capture:\n"
                    "one analog bus NewBus1 of all 34 signals, marks M1 and M2, two measurements.")
        .def(
            "save",
            [](ProjectHandle& p, const py::object& path) {
                // Removes the lines of an earlier load or save first, so that after a failed save
                // the list does not show old changes as if they belonged to it.
                p.changes.clear();
                SaveDocument(*p.doc, PathArgument(path, "path"), &p.changes);
            },
            py::arg("path"),
            "Writes the project file through a temporary file beside it (a failed save leaves the\n"
            "old file whole). Raises korvix.FileError (\"Couldn't save file: ...\").")
        .def(
            "export",
            [](ProjectHandle& p, const py::object& path, bool vectors) {
                ExportDocument(*p.doc, PathArgument(path, "path"), vectors);
            },
            py::arg("path"), py::arg("vectors") = false, kExportDoc)
        .def_property_readonly(
            "path",
            [](const ProjectHandle& p) -> py::object {
                if (p.doc->savedPath.empty()) return py::none();
                return py::str(p.doc->savedPath);
            },
            "The file last loaded or saved, or None.")
        .def_readonly("changes", &ProjectHandle::changes,
                      "What the last load or save had to change to keep the project sound (clamped values,\n"
                      "dropped references), one line each.")
        .def_property_readonly(
            "capture", [](const ProjectHandle& p) { return CaptureHandle{p.doc}; },
            "The project's capture (korvix.Capture), sharing the project.")
        .def_property_readonly(
            "signals",
            [](const ProjectHandle& p) {
                // Makes new view objects on each access. They share the document, so a name set
                // through one shows in the others.
                std::vector<SignalView> out;
                out.reserve(kSignalCount);
                for (int s = 0; s < kSignalCount; ++s) out.push_back(SignalView{p.doc, s});
                return out;
            },
            "The 34 signals (korvix.Signal) in signal index order.")
        .def(
            "signal",
            [](const ProjectHandle& p, const py::object& s) {
                // Passing the signal table is what makes project names work here; without it only
                // default names and indexes would be found.
                return SignalView{p.doc, SignalArgument(s, "signal", &p.doc->signalTable)};
            },
            py::arg("signal"), "The signal by default name, project name or index 0-33.")
        .def_property(
            "buses",
            [](const ProjectHandle& p) {
                // The list is a copy, so project.buses.append(b) has no effect on the project. A
                // script reads the list, changes it and assigns it back, and the ids carried in
                // the values let the kept buses keep theirs.
                std::vector<BusValue> out;
                for (const BusEntry& b : p.doc->signalTable.buses) out.push_back(BusOf(b));
                return out;
            },
            [](ProjectHandle& p, const std::vector<BusValue>& v) { SetBuses(*p.doc, v); },
            "The buses (korvix.Bus); assign a list to change them (rows follow).")
        .def_property(
            "marks",
            [](const ProjectHandle& p) {
                // Also a copy. Each value takes the mark's id with it, which SetMarks needs to
                // keep measurements attached after a change.
                std::vector<MarkValue> out;
                for (const Mark& k : p.doc->marks.marks) out.push_back({k.name, k.position, k.colour, k.id});
                return out;
            },
            [](ProjectHandle& p, const std::vector<MarkValue>& v) { SetMarks(*p.doc, v); },
            "The marks (korvix.Mark); assign a list to change them (measurements of removed marks go).")
        .def_property(
            "measurements", [](const ProjectHandle& p) { return MeasurementsOf(*p.doc); },
            [](ProjectHandle& p, const std::vector<MeasurementValue>& v) { SetMeasurements(*p.doc, v); },
            "The measurements (korvix.Measurement) with their panel lines; assign a list to change them.")
        .def_property_readonly(
            "settings", [](const ProjectHandle& p) { return SettingsView{p.doc}; },
            "The acquisition settings (korvix.Settings), a view on the project.")
        .def(
            "decode",
            [](const ProjectHandle& p, const std::string& protocol, const py::kwargs& options) {
                // Calls the decode method of the Python capture object, so that the protocol and
                // its options are handled in one place. This relies on BindCapture having
                // registered the class, which the module's start has done before a script can get
                // here.
                return py::cast(CaptureHandle{p.doc}).attr("decode")(protocol, **options);
            },
            py::arg("protocol"), "The same as project.capture.decode(protocol, **options).")
        .def("__repr__", [](const ProjectHandle& p) {
            return "<korvix.Project " +
                   (p.doc->savedPath.empty() ? std::string("(unsaved)") : p.doc->savedPath) + ">";
        });
}

}  // namespace korvix_py
