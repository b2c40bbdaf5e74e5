// SPDX-License-Identifier: GPL-3.0-or-later
// korvix.Capture: the samples of a project's capture as NumPy arrays, its decoders and its
// exports.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "ModuleObjects.h"
#include "base/SampleRates.h"
#include "decode/DecodedResults.h"
#include "decode/DecoderSet.h"
#include "document/CLADoc.h"
#include "document/ExportSamples.h"
#include "document/ProjectFile.h"
#include "document/SigrokSession.h"
#include "document/VcdFile.h"
#include "document/VcdProject.h"

namespace korvix_py {

// Describes what ExportDocument does; keep the extensions listed here in step with the ones it
// tests for.
const char* const kExportDoc =
    "Writes the capture, chosen by the extension: a sample table (.csv, .txt) as File > Export\n"
    "As CSV File writes it, a value change dump (.vcd: one wire per signal; vectors=True adds\n"
    "one vector per bus), or a sigrok session (.sr). Raises korvix.FileError (\"Couldn't save\n"
    "file: ...\") when it cannot be written; the previous file is then left whole.";

namespace {

// The most samples expand() and signal() write out of a compressed capture unless told
// otherwise: 128 MiB of words. A compressed memory can stand for up to 1024 · 2^32 samples.
constexpr std::int64_t kExpandLimit = std::int64_t{1} << 24;

// The defaulted comparison covers both bounds and the text. Nothing here is a Python object, which
// lets Decode build these with the interpreter lock released.
struct Annotation {
    std::int32_t first = 0;
    std::int32_t end = 0;
    std::string text;
    bool operator==(const Annotation&) const = default;
};

// The capture's runs: value, length and first sample of each.
struct Runs {
    // The three arrays have equal length and share one index. For neighbouring runs starts[k] +
    // lengths[k] is starts[k + 1]: lengths 3 and 2 go with starts 0 and 3.
    py::array_t<std::uint64_t> values;
    py::array_t<std::int64_t> lengths;
    py::array_t<std::int64_t> starts;
};

// Callers take one snapshot and derive everything from it, so that a count, a flag and the words
// belong to the same capture.
CaptureBuffer Snapshot(const CaptureHandle& c) {
    return c.doc->Capture().Snapshot();
}

// The index is clamped to the table, so a value outside it yields the first or last rate's name
// instead of reading past the array.
std::string RateName(const CLADoc& doc, const CaptureBuffer& b) {
    return doc.hardware
        .rateNames[static_cast<std::size_t>(std::clamp(b.timing.rateIndex, 0, kRateCount - 1))];
}

// Must run before Expand or SignalLevels, because those allocate one element per sample. A count
// equal to the limit passes. The default of 2^24 samples at 8 bytes each makes 128 MiB for
// expand(); signal() needs an eighth of that, as a bool takes one byte.
void CheckExpand(const CaptureBuffer& b, const py::object& limit) {
    const std::int64_t bound = IntegerArgument(limit, "limit", 0, INT64_MAX);
    if (b.SampleCount() > bound)
        throw Error("the capture stands for " + std::to_string(b.SampleCount()) +
                    " samples, more than the limit of " + std::to_string(bound) +
                    " (limit=...); read it as runs() instead");
}

// The array starts uninitialised, so the result depends on the runs covering the samples from
// first to last without a gap. Bits outside the signals are masked off.
py::array_t<std::uint64_t> Expand(const CaptureBuffer& b) {
    py::array_t<std::uint64_t> out(static_cast<py::ssize_t>(b.SampleCount()));
    std::uint64_t* p = out.mutable_data();
    for (int k = 0; k < b.RunCount(); ++k) {
        const CaptureRun r = b.RunAt(k);
        // Two different indices: r.position finds the word in the capture memory, r.firstSample
        // the place in the expanded array. They part ways in a compressed capture, where one
        // stored value can fill many samples.
        std::fill_n(p + r.firstSample, r.length, b.Word(r.position) & kSignalBitsMask);
    }
    return out;
}

// Same walk as Expand, with one signal's level in place of the word. `signal` must already have
// been through SignalArgument, as it is not checked here.
py::array_t<bool> SignalLevels(const CaptureBuffer& b, int signal) {
    py::array_t<bool> out(static_cast<py::ssize_t>(b.SampleCount()));
    bool* p = out.mutable_data();
    for (int k = 0; k < b.RunCount(); ++k) {
        const CaptureRun r = b.RunAt(k);
        std::fill_n(p + r.firstSample, r.length, b.TestSignal(r.position, signal));
    }
    return out;
}

// Needs no limit: the arrays grow with the number of runs, at most 2048, and not with the samples
// they stand for. That is why the error in CheckExpand points callers here.
Runs RunsOf(const CaptureBuffer& b) {
    const auto n = static_cast<py::ssize_t>(b.RunCount());
    Runs r{py::array_t<std::uint64_t>(n), py::array_t<std::int64_t>(n), py::array_t<std::int64_t>(n)};
    for (int k = 0; k < b.RunCount(); ++k) {
        const CaptureRun run = b.RunAt(k);
        r.values.mutable_at(k) = b.Word(run.position) & kSignalBitsMask;
        r.lengths.mutable_at(k) = run.length;
        r.starts.mutable_at(k) = run.firstSample;
    }
    return r;
}

// The options of one decoder: each used once, the unknown ones refused.
class DecodeOptions {
  public:
    // Keyword arguments are moved into a map from which Take removes them one by one, so what is
    // left at the end is what the decoder does not know. reinterpret_borrow adds a reference,
    // keeping each value alive independently of `given`.
    DecodeOptions(std::string protocol, const py::kwargs& given) : protocol_(std::move(protocol)) {
        for (const auto& [key, value] : given)
            options_[key.cast<std::string>()] = py::reinterpret_borrow<py::object>(value);
    }
    py::object Take(const std::string& name) {
        // Recorded whether or not the option was given, because Finish lists these names as the
        // accepted ones.
        allowed_.push_back(name);
        const auto it = options_.find(name);
        // An absent option and an explicit None look the same to callers, so passing None selects
        // the decoder's default.
        if (it == options_.end()) return py::none();
        py::object v = it->second;
        options_.erase(it);
        return v;
    }
    py::object Required(const std::string& name) {
        py::object v = Take(name);
        // A missing signal is a TypeError, as Python itself raises for a missing argument. None
        // counts as missing too.
        if (v.is_none()) throw py::type_error("decode('" + protocol_ + "') needs " + name + "=SIGNAL");
        return v;
    }
    // Call it after the last Take or Required of the chosen protocol; an option not yet taken
    // would be reported as unknown. The map is sorted, so of several unknown names the
    // alphabetically first is shown: with zoom=1 and baud=9600 left over, 'baud' is named.
    void Finish() const {
        if (options_.empty()) return;
        std::string names;
        for (size_t i = 0; i < allowed_.size(); ++i) names += (i ? ", " : "") + allowed_[i];
        throw py::type_error("decode('" + protocol_ + "') takes " + names + ", not '" +
                             options_.begin()->first + "'");
    }

  private:
    std::string protocol_;
    std::map<std::string, py::object> options_;
    std::vector<std::string> allowed_;
};

// The decoders store a position in their tables of choices, not the value itself. -1 means that
// the value is not in the table.
template <std::size_t N>
int IndexIn(const std::array<int, N>& table, int value) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == value) return static_cast<int>(i);
    return -1;
}

// Fills one decoder of a local DecoderSet from the keyword arguments, then has that decoder's row
// worked out over a snapshot. The document's own decoder settings are neither read nor changed.
std::vector<Annotation> Decode(const CaptureHandle& c, const std::string& protocol, const py::kwargs& given) {
    CLADoc& doc = *c.doc;
    const SignalTable* names = &doc.signalTable;
    // The order of the words fixes the numbers tested below: 0 is i2c, 1 is spi, and the final
    // else takes rs232.
    const int kind = ChoiceArgument(py::str(protocol), "protocol", {"i2c", "spi", "rs232"});
    DecodeOptions o(protocol, given);
    // The decoders' defaults, as the command line's decode takes them.
    DecoderSet decoders;
    int row = kDecoderI2C;
    if (kind == 0) {
        // The order of the Take and Required calls is also the order in which Finish names the
        // options in its error text.
        decoders.i2c.sclSignal = SignalArgument(o.Required("scl"), "scl", names);
        decoders.i2c.sdaSignal = SignalArgument(o.Required("sda"), "sda", names);
        const py::object format = o.Take("format");
        if (!format.is_none()) decoders.i2c.format = ChoiceArgument(format, "format", {"bin", "dec", "hex"});
    } else if (kind == 1) {
        row = kDecoderSPI;
        CSPIDecoder& spi = decoders.spi;
        spi.clockSignal = SignalArgument(o.Required("clk"), "clk", names);
        spi.csSignal = SignalArgument(o.Required("cs"), "cs", names);
        spi.dataSignal[0] = SignalArgument(o.Required("data"), "data", names);
        if (const py::object v = o.Take("mode"); !v.is_none())
            spi.mode = static_cast<int>(IntegerArgument(v, "mode", 0, kSpiModes - 1));
        if (const py::object v = o.Take("bits"); !v.is_none())
            spi.frameLength =
                static_cast<int>(IntegerArgument(v, "bits", kSpiMinFrameLength, kSpiMaxFrameLength));
        if (const py::object v = o.Take("lsb_first"); !v.is_none()) spi.lsbFirst = v.cast<bool>() ? 1 : 0;
        // The option is worded the opposite way round from the field, so the value is inverted:
        // cs_active_high=True stores csActiveLow 0.
        if (const py::object v = o.Take("cs_active_high"); !v.is_none())
            spi.csActiveLow = v.cast<bool>() ? 0 : 1;
    } else {
        row = kDecoderRS232;
        CRS232Decoder& rs = decoders.rs232;
        rs.signal = SignalArgument(o.Required("signal"), "signal", names);
        if (const py::object v = o.Take("baud"); !v.is_none()) {
            // The range check just keeps the number within int; the table decides. 1000 passes the
            // first and is then refused because IndexIn returns -1.
            rs.baudIndex =
                IndexIn(CRS232Decoder::baudRates, static_cast<int>(IntegerArgument(v, "baud", 1, 100000000)));
            if (rs.baudIndex < 0)
                Refuse("baud",
                       "one of 110, 300, 600, 1200, 2400, 4800, 7200, 9600, 14400, 19200, 38400, 56000, "
                       "57600, 115200, 128000, 256000",
                       v);
        }
        if (const py::object v = o.Take("bits"); !v.is_none())
            rs.dataBitsIndex =
                IndexIn(CRS232Decoder::dataBitChoices, static_cast<int>(IntegerArgument(v, "bits", 5, 8)));
        if (const py::object v = o.Take("parity"); !v.is_none())
            rs.parity = ChoiceArgument(v, "parity", {"none", "odd", "even"});
        if (const py::object v = o.Take("stop"); !v.is_none())
            rs.stopBitsIndex =
                IndexIn(CRS232Decoder::stopBitChoices, static_cast<int>(IntegerArgument(v, "stop", 1, 2)));
        if (const py::object v = o.Take("msb_first"); !v.is_none()) rs.msbFirst = v.cast<bool>() ? 1 : 0;
    }
    // Comes after the branches so that the chosen protocol has claimed its options, and before the
    // decoding so that a misspelt one costs no work.
    o.Finish();
    const CaptureBuffer capture = Snapshot(c);
    if (row == kDecoderRS232 && capture.compressed)
        PyErr_WarnEx(PyExc_UserWarning, "the capture is compressed; RS232 decodes plain captures only", 1);
    std::vector<Annotation> out;
    {
        py::gil_scoped_release release;
        // A fresh result store for this call, which must outlive the loop over the row it
        // produces. Annotations of other kinds than Box are dropped.
        DecodedResults results;
        for (const DecoderAnnotation& a : results.Row(capture, decoders, row, 0, doc.PeriodOf(capture)))
            if (a.kind == AnnotationKind::Box) out.push_back({a.firstEntry, a.endEntry, a.text});
    }
    return out;
}

// Just the path is lowered, so `ext` must be given in lower case: "RUN.VCD" matches ".vcd".
bool EndsWith(const std::string& path, const char* ext) {
    const size_t n = std::strlen(ext);
    // Without this test, path.size() - n would wrap around for a path shorter than the extension.
    if (path.size() < n) return false;
    // std::tolower is undefined for negative values other than EOF, and plain char may be negative
    // for non-ASCII bytes of a path; hence the cast to unsigned char.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
    return true;
}

}  // namespace

// Settles the format from the extension and refuses a bad combination before any exporter is
// called, so those errors leave the disk untouched.
void ExportDocument(CLADoc& doc, const std::string& path, bool vectors) {
    const bool vcd = EndsWith(path, ".vcd");
    const bool session = EndsWith(path, ".sr");
    if (!vcd && !session && !EndsWith(path, ".csv") && !EndsWith(path, ".txt"))
        throw py::value_error("export takes a path ending in .csv, .txt, .vcd or .sr, not '" + path + "'");
    if (vectors && !vcd) throw py::value_error("vectors applies to .vcd files only");
    std::string error;
    bool ok = false;
    {
        // File writing needs no Python objects, so other threads can run meanwhile. Failure is
        // carried out in `ok` and `error` and thrown after the block, when the interpreter lock is
        // held again.
        py::gil_scoped_release release;
        if (vcd)
            ok = ExportVcd(path, VcdSourceOf(doc, vectors), error);
        else if (session)
            ok = ExportSigrokSession(path, VcdSourceOf(doc), error);
        else
            ok = ExportSamples(path, doc.ExportSource(), error);
    }
    if (!ok) throw FileError(doc.Text(kTextCouldNotSave) + " " + error);
}

void BindCapture(py::module_& m) {
    m.attr("EXPAND_LIMIT") = kExpandLimit;

    // The constructor takes the fields in the order __iter__ yields them, so `first, end, text =
    // a` unpacks one. Defining __eq__ without __hash__ makes pybind11 mark the class unhashable,
    // so annotations cannot go into a set.
    py::class_<Annotation>(m, "Annotation",
                           "One decoded box: it covers entries first ... end - 1 (samples of a plain\n"
                           "capture, value/repeat pairs of a compressed one) and reads `text`.")
        .def(py::init<std::int32_t, std::int32_t, std::string>(), py::arg("first"), py::arg("end"),
             py::arg("text"))
        .def_readonly("first", &Annotation::first, "First entry of the box.")
        .def_readonly("end", &Annotation::end, "Entry after the box's last one.")
        .def_readonly("text", &Annotation::text, "The box's text, as the waveform window shows it.")
        .def("__eq__", [](const Annotation& a, const Annotation& b) { return a == b; })
        .def("__iter__", [](const Annotation& a) { return py::iter(py::make_tuple(a.first, a.end, a.text)); })
        .def("__repr__", [](const Annotation& a) {
            // The text goes through Python's repr, which quotes and escapes it: Annotation(3, 9,
            // 'A5') is shown in a form that repeats the constructor call.
            return "korvix.Annotation(" + std::to_string(a.first) + ", " + std::to_string(a.end) + ", " +
                   py::repr(py::str(a.text)).cast<std::string>() + ")";
        });

    // Has no constructor, so scripts get it from Capture.runs() alone. Its length is the number of
    // runs, not of samples.
    py::class_<Runs>(m, "Runs",
                     "The capture as runs of equal samples: values[k] holds for lengths[k] samples from\n"
                     "sample starts[k]. numpy.repeat(values, lengths) is the capture sample by sample.")
        .def_readonly("values", &Runs::values, "Sample word of each run (uint64, bits 0-33 the signals).")
        .def_readonly("lengths", &Runs::lengths, "Samples in each run (int64, at least 1).")
        .def_readonly("starts", &Runs::starts, "First sample number of each run (int64).")
        .def("__len__", [](const Runs& r) { return r.values.size(); });

    // Kept in a variable because BindCaptureAnalysis adds find and stats to the same class at the
    // end of this function.
    py::class_<CaptureHandle> capture(
        m, "Capture",
        "The 2048-word capture memory of a project, plain (one sample per word) or\n"
        "compressed (1024 value/repeat pairs), read as NumPy arrays.");
    capture
        .def_property_readonly(
            "sample_count", [](const CaptureHandle& c) { return c.doc->Capture().SampleCount(); },
            "Samples the capture stands for (2048 when plain).")
        .def_property_readonly(
            "compressed", [](const CaptureHandle& c) { return c.doc->Capture().Compressed() != 0; },
            "True for a compressed capture.")
        .def_property_readonly(
            "trigger_sample", [](const CaptureHandle& c) { return c.doc->Capture().TriggerSample(); },
            "Sample number of the trigger.")
        .def_property_readonly(
            "rate", [](const CaptureHandle& c) { return RateName(*c.doc, Snapshot(c)); },
            "The text of the rate the capture was taken at, e.g. '800 KS/s'.")
        .def_property_readonly(
            "sample_period",
            [](const CaptureHandle& c) -> py::object {
                // The clock flag and the period are taken from one snapshot, so they cannot
                // describe two different captures.
                const CaptureBuffer b = Snapshot(c);
                if (b.timing.externalClock) return py::none();
                return py::float_(c.doc->PeriodOf(b));
            },
            "Seconds per sample, or None when sampled on an external clock.")
        .def_property_readonly(
            "words",
            [](const CaptureHandle& c) {
                // Copied into an array that NumPy owns, so scripts may write to it without
                // altering the capture. Unlike the other readers, this one leaves the words
                // unmasked.
                const CaptureBuffer b = Snapshot(c);
                py::array_t<std::uint64_t> out(kCaptureWords);
                std::copy(b.words.begin(), b.words.end(), out.mutable_data());
                return out;
            },
            "The 2048 memory words as stored (uint64); compressed: value, repeat - 1, value, ...")
        .def_property_readonly(
            "samples",
            [](const CaptureHandle& c) {
                const CaptureBuffer b = Snapshot(c);
                // A property cannot take a limit, so a compressed capture is refused here instead
                // of being expanded to an unknown size.
                if (b.compressed)
                    throw Error(
                        "the capture is compressed: read it as runs(), or expand() it within a limit");
                return Expand(b);
            },
            "The sample words (uint64, bits 0-33 the signals) of a plain capture; a compressed one\n"
            "raises korvix.Error (use runs() or expand()).")
        .def(
            "runs", [](const CaptureHandle& c) { return RunsOf(Snapshot(c)); },
            "The capture as korvix.Runs: 1024 runs when compressed, 2048 of one sample when plain.")
        .def(
            "expand",
            [](const CaptureHandle& c, const py::object& limit) {
                const CaptureBuffer b = Snapshot(c);
                // The check and the expansion use the same snapshot. Two separate ones could let a
                // larger capture, published in between, past the limit.
                CheckExpand(b, limit);
                return Expand(b);
            },
            py::arg("limit") = kExpandLimit,
            "The capture sample by sample (uint64). Refuses (korvix.Error) a capture of more than\n"
            "`limit` samples, by default korvix.EXPAND_LIMIT (16777216, 128 MiB of words).")
        .def(
            "signal",
            [](const CaptureHandle& c, const py::object& s, const py::object& limit) {
                // The signal is resolved first, so a wrong name is reported even when the capture
                // would also exceed the limit.
                const int signal = SignalArgument(s, "signal", &c.doc->signalTable);
                const CaptureBuffer b = Snapshot(c);
                CheckExpand(b, limit);
                return SignalLevels(b, signal);
            },
            py::arg("signal"), py::arg("limit") = kExpandLimit,
            "One signal's level at every sample (bool array); the signal by default name, project name\n"
            "or index 0-33. A compressed capture is expanded within `limit` as in expand().")
        .def("decode", &Decode, py::arg("protocol"),
             "Runs a built-in decoder over the capture and returns its boxes as a list of\n"
             "korvix.Annotation in drawing order (idle stretches left out), as korvix-cli decode prints\n"
             "them. Signals by name or index; options left out take the decoders' defaults:\n"
             "  decode('i2c', scl=, sda=, format='hex')           format 'bin', 'dec' or 'hex'\n"
             "  decode('spi', clk=, cs=, data=, mode=0, bits=8, lsb_first=False, cs_active_high=False)\n"
             "  decode('rs232', signal=, baud=9600, bits=8, parity='odd', stop=1, msb_first=False)\n"
             "RS232 reads the line inverted, as captured at RS-232 levels, and decodes plain captures only.")
        .def(
            "export",
            [](const CaptureHandle& c, const py::object& path, bool vectors) {
                ExportDocument(*c.doc, PathArgument(path, "path"), vectors);
            },
            py::arg("path"), py::arg("vectors") = false, kExportDoc)
        .def(
            "save",
            [](const CaptureHandle& c, const py::object& path) {
                SaveDocument(*c.doc, PathArgument(path, "path"), nullptr);
            },
            py::arg("path"), "Writes the project of this capture (.kvx).")
        .def_property_readonly(
            "project",
            [](const CaptureHandle& c) {
                // Wraps this capture's own c.doc rather than building a new document for the
                // project.
                return ProjectHandle{c.doc, {}};
            },
            "The project (korvix.Project) this capture belongs to: names, buses, settings.")
        .def("__repr__", [](const CaptureHandle& c) {
            // One snapshot feeds the whole text. A plain capture reads, for instance,
            // "<korvix.Capture 2048 samples, trigger at 1024, 800 KS/s>".
            const CaptureBuffer b = Snapshot(c);
            return "<korvix.Capture " + std::to_string(b.SampleCount()) + " samples" +
                   (b.compressed ? " compressed" : "") + ", trigger at " + std::to_string(b.triggerSample) +
                   ", " + RateName(*c.doc, b) + ">";
        });
    BindCaptureAnalysis(capture);
}

}  // namespace korvix_py
