// SPDX-License-Identifier: GPL-3.0-or-later
// The module's errors and the typed values of its arguments: signals by name or index, sample
// rates, paths. A value outside its range is refused with the value given, never bent.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <stdexcept>
#include <string>

class CLADoc;
class SignalTable;

namespace korvix_py {

namespace py = pybind11;

// korvix.Error and its two kinds, as Python exceptions (RegisterErrors).
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// A project refused, or a file that could not be written: the program's message.
class FileError : public Error {
  public:
    using Error::Error;
};
// No instrument, a refused setting, a lost instrument.
class InstrumentError : public Error {
  public:
    using Error::Error;
};

void RegisterErrors(py::module_& m);

// Every Python object of a project shares its document.
using Document = std::shared_ptr<CLADoc>;

// "NAME takes WHAT, not 'VALUE'" as a ValueError.
[[noreturn]] void Refuse(const std::string& name, const std::string& what, const py::handle& value);

// A signal given as a default name (ACLK, BCLK, A0-A15, B0-B15, any case), a name the
// project gives it, or an index 0-33.
int SignalArgument(const py::handle& value, const std::string& name, const SignalTable* names = nullptr);
// A rate text as the Sample Rate list writes it ("800 KS/s") or its index 0-17.
int RateArgument(const py::handle& value, const std::string& name);
// A path as str or os.PathLike.
std::string PathArgument(const py::handle& value, const std::string& name);
// An int lo ... hi (bool refused).
long long IntegerArgument(const py::handle& value, const std::string& name, long long lo, long long hi);
// A finite number lo ... hi.
double NumberArgument(const py::handle& value, const std::string& name, double lo, double hi);
// One of the texts in `choices`, as its position.
int ChoiceArgument(const py::handle& value, const std::string& name,
                   std::initializer_list<const char*> choices);

// The default names ACLK ... B15 by signal index.
std::string SignalName(int signal);

}  // namespace korvix_py
