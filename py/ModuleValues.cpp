// SPDX-License-Identifier: GPL-3.0-or-later
// The module's errors and argument values.
#include "ModuleValues.h"

#include <cctype>
#include <cmath>

#include "base/SampleRates.h"
#include "base/SignalTable.h"

namespace korvix_py {

// Creates the korvix exceptions and turns loosely typed Python arguments into checked C++ values.
// The argument functions share one pattern: they test the Python type, convert, test the range or
// look the text up, and end in Refuse when nothing fits. Refuse throws, so a caller that gets a
// value back can use it without another check. On the way out, the translator registered here
// turns the C++ error classes into their Python counterparts.
void RegisterErrors(py::module_& m) {
    // Static because the translator below is a lambda without captures and reaches the three
    // exception objects directly. The other two take this one as their base, so "except
    // korvix.Error" catches them as well.
    static py::exception<Error> error(m, "Error", PyExc_Exception);
    error.doc() = "Base of the errors korvix raises itself, with the program's message.";
    static py::exception<FileError> file(m, "FileError", error.ptr());
    file.doc() =
        "A project that could not be read (\"This file is Invalid! Can't open it!\", ...) or a\n"
        "file that could not be written (\"Couldn't save file: ...\").";
    static py::exception<InstrumentError> instrument(m, "InstrumentError", error.ptr());
    instrument.doc() =
        "No instrument found, a setting the instrument refused (\"Set Sample Rate Error!\", ...),\n"
        "or an instrument that was lost and did not come back.";
    py::register_exception_translator(
        [](std::exception_ptr p) {  // NOLINT(performance-unnecessary-value-param): pybind11's signature
            // The derived classes are caught before Error, which would otherwise take them and
            // lose their kind. An exception that matches none of these leaves the lambda, and
            // pybind11 hands it to the next translator.
            try {
                if (p) std::rethrow_exception(p);
            } catch (const FileError& e) {
                PyErr_SetString(file.ptr(), e.what());
            } catch (const InstrumentError& e) {
                PyErr_SetString(instrument.ptr(), e.what());
            } catch (const Error& e) {
                PyErr_SetString(error.ptr(), e.what());
            }
        });
}

// A str goes into the message as it is and anything else as its repr, so the number 99 reads "not
// '99'" and None reads "not 'None'".
void Refuse(const std::string& name, const std::string& what, const py::handle& value) {
    const std::string text =
        py::isinstance<py::str>(value) ? value.cast<std::string>() : py::repr(value).cast<std::string>();
    throw py::value_error(name + " takes " + what + ", not '" + text + "'");
}

std::string SignalName(int signal) {
    return DefaultSignalName(signal);
}

// Tries the readings of a text in a fixed order: default name in any case, then project name
// exactly as written, then digits. "a3" therefore means A3, index 8, even if the project gives the
// name "a3" to another signal.
int SignalArgument(const py::handle& value, const std::string& name, const SignalTable* names) {
    const char* what = "a signal name (ACLK, BCLK, A0-A15, B0-B15) or an index 0-33";
    // Python's bool is a subclass of int, so without this test True would pass as index 1.
    if (py::isinstance<py::bool_>(value)) Refuse(name, what, value);
    if (py::isinstance<py::int_>(value)) {
        const auto index = value.cast<long long>();
        if (index < 0 || index >= kSignalCount) Refuse(name, what, value);
        return static_cast<int>(index);
    }
    if (!py::isinstance<py::str>(value)) Refuse(name, what, value);
    const auto text = value.cast<std::string>();
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int s = 0; s < kSignalCount; ++s)
        if (DefaultSignalName(s) == upper) return s;
    if (names && !text.empty())
        for (int s = 0; s < kSignalCount; ++s)
            if (names->GetSignalName(s) == text) return s;
    // Digits come last, so a project name such as "5" wins over index 5. The limit of two
    // characters keeps stoi far from overflow; "07" gives 7, while "40" falls through to the
    // refusal.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 2) {
        const int index = std::stoi(text);
        if (index < kSignalCount) return index;
    }
    Refuse(name, what, value);
}

// A text has to match the table exactly, with its case and its space: "800 KS/s" is found, "800
// ks/s" is refused.
int RateArgument(const py::handle& value, const std::string& name) {
    const char* what = "a rate text such as \"800 KS/s\" or an index 0-17";
    if (py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value)) {
        const auto index = value.cast<long long>();
        if (index < 0 || index >= kRateCount) Refuse(name, what, value);
        return static_cast<int>(index);
    }
    if (!py::isinstance<py::str>(value)) Refuse(name, what, value);
    const auto text = value.cast<std::string>();
    for (int i = 0; i < kRateCount; ++i)
        if (text == kRateNames[i]) return i;
    Refuse(name, what, value);
}

std::string PathArgument(const py::handle& value, const std::string& name) {
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    const py::object fspath = py::module_::import("os").attr("fspath");
    // os.fspath raises for an object that is no path. That Python error is dropped here so that
    // the caller sees the same refusal as for a path that comes out as bytes.
    try {
        const py::object path = fspath(value);
        if (py::isinstance<py::str>(path)) return path.cast<std::string>();
    } catch (const py::error_already_set&) {
    }
    Refuse(name, "a path (str or os.PathLike)", value);
}

long long IntegerArgument(const py::handle& value, const std::string& name, long long lo, long long hi) {
    const std::string what = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!py::isinstance<py::int_>(value) || py::isinstance<py::bool_>(value)) Refuse(name, what, value);
    long long v = 0;
    // A Python int has no size limit. One too large for long long makes the cast throw, and is
    // then refused in the same words as a value just outside the range.
    try {
        v = value.cast<long long>();
    } catch (const py::cast_error&) {
        Refuse(name, what, value);
    }
    if (v < lo || v > hi) Refuse(name, what, value);
    return v;
}

double NumberArgument(const py::handle& value, const std::string& name, double lo, double hi) {
    std::string what = "a number from ";
    what +=
        py::repr(py::float_(lo)).cast<std::string>() + " to " + py::repr(py::float_(hi)).cast<std::string>();
    const bool number = (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value)) &&
                        !py::isinstance<py::bool_>(value);
    if (!number) Refuse(name, what, value);
    const auto v = value.cast<double>();
    // NaN compares false with both bounds, so the range tests alone would let it through.
    if (!std::isfinite(v) || v < lo || v > hi) Refuse(name, what, value);
    return v;
}

// Returns the position in the list, which callers store as a number, so the order of the choices
// matters as much as their texts.
int ChoiceArgument(const py::handle& value, const std::string& name,
                   std::initializer_list<const char*> choices) {
    std::string what;
    int i = 0;
    for (const char* c : choices) {
        // Writes " or " before the last choice and a comma before the others: three choices give
        // "'bin', 'dec' or 'hex'".
        if (i > 0) what += i + 1 == static_cast<int>(choices.size()) ? " or " : ", ";
        what += std::string("'") + c + "'";
        ++i;
    }
    if (py::isinstance<py::str>(value)) {
        const auto text = value.cast<std::string>();
        i = 0;
        for (const char* c : choices) {
            if (text == c) return i;
            ++i;
        }
    }
    Refuse(name, what, value);
}

}  // namespace korvix_py
