// SPDX-License-Identifier: GPL-3.0-or-later
// The Python objects of a project: the project itself, its capture, and the bindings that
// add each kind to the module.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ModuleValues.h"

namespace korvix_py {

// A document ready for use from Python: the measurements read its capture and names.
Document NewDocument();
// A document read from the bytes of a project file (FileError with the program's message).
Document DocumentFromProjectBytes(const std::vector<std::uint8_t>& bytes);

struct ProjectHandle {
    Document doc;
    std::vector<std::string> changes;  // what the last load or save had to change
};

// The capture of a project: a view on its document.
struct CaptureHandle {
    Document doc;
};

// The exports, shared by projects and captures: .csv, .txt, .vcd or .sr by extension.
extern const char* const kExportDoc;
void ExportDocument(CLADoc& doc, const std::string& path, bool vectors);
void SaveDocument(CLADoc& doc, const std::string& path, std::vector<std::string>* changes);

// A trigger edge as 'rising:A0' or ('rising', 'A0'): (TriggerType, signal).
std::pair<int, int> TriggerArgument(const py::object& value, const SignalTable* names);

void BindProject(py::module_& m);
void BindCaptureAnalysis(py::class_<CaptureHandle>& capture);
void BindCapture(py::module_& m);
void BindAcquisition(py::module_& m);

}  // namespace korvix_py
