// SPDX-License-Identifier: GPL-3.0-or-later
// The Python module korvix.
#include <pybind11/stl.h>

#include "KorvixVersion.h"
#include "ModuleObjects.h"
#include "base/SampleRates.h"
#include "base/SignalTable.h"

// Builds the korvix module when Python imports it: first the constants, then the exception types,
// then the classes. The constants are copied from the tables the argument checks also read, so the
// texts in RATES and SIGNAL_NAMES are ones the module accepts back. The Bind functions register
// the classes, which share a project's document among themselves.
PYBIND11_MODULE(korvix, m) {
    m.doc() =
        "Korvix from Python: projects, captures, decoders and exports of the Korvix logic analyzer.\n"
        "\n"
        "  korvix.Project.load(path) / Project.new() / project.save(path)\n"
        "  project.signals, .buses, .marks, .measurements, .settings, .capture\n"
        "  capture.samples, .words, .runs(), .expand(), .signal(name)   NumPy arrays\n"
        "  capture.decode('i2c', scl='A0', sda='A1')                    decoded boxes\n"
        "  capture.find('rising:A0'), capture.stats(signal='ACLK')       trigger places, pulses\n"
        "  capture.export('out.csv' | 'out.txt' | 'out.vcd' | 'out.sr')\n"
        "  for c in korvix.capture(emulate='bench', rate='800 KS/s', mode='force', count=3): ...\n"
        "\n"
        "Constants: RATES (the 18 sample rate texts, index 0-17), SIGNAL_NAMES (by signal index),\n"
        "DECODERS (the built-in decoders), EXPAND_LIMIT (the samples expand() writes at most).\n"
        "\n"
        "Signals are named ACLK, BCLK, A0-A15, B0-B15 (signal indexes 0 ACLK, 1 BCLK, 2 + 2k Ak,\n"
        "3 + 2k Bk); bit n of a sample word is signal n. Errors are korvix.Error (FileError,\n"
        "InstrumentError) with the program's messages; wrong arguments raise ValueError or\n"
        "TypeError saying the value given.";
    m.attr("__version__") = kKorvixVersion;
    // The assignment below turns this vector into a new Python list. A script that changes
    // korvix.RATES changes only that list, since RateArgument compares with kRateNames itself.
    std::vector<std::string> rates(kRateNames.begin(), kRateNames.end());
    m.attr("RATES") = rates;
    std::vector<std::string> names;
    names.reserve(kSignalCount);
    for (int s = 0; s < kSignalCount; ++s) names.push_back(DefaultSignalName(s));
    m.attr("SIGNAL_NAMES") = names;
    m.attr("DECODERS") = std::vector<std::string>{"i2c", "spi", "rs232"};
    // Runs before the bindings, so that the exception types and their translator exist before a
    // bound function can throw.
    korvix_py::RegisterErrors(m);
    korvix_py::BindProject(m);
    korvix_py::BindCapture(m);
    korvix_py::BindAcquisition(m);
}
