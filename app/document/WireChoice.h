// SPDX-License-Identifier: GPL-3.0-or-later
// Wires of another tool's capture (a simulator dump, a sigrok session) chosen and placed on
// the 34 signals.
#pragma once

#include <string>
#include <vector>

#include "base/SignalTable.h"

struct ForeignWire {
    std::string path;        // the full name: scopes and name joined by '.' ("tb.dut.d[0]")
    std::string name;        // the name in its scope ("d[0]")
    bool vectorBit = false;  // one bit of a wider vector: taken only when chosen
};

// The wires to take, as indexes into `wires`: each `wanted` text names one by its path or,
// when no other wire has that name, by its name; none wanted takes every wire that is not a
// vector's bit. False with
// `error` set for a text that names no wire or several, a wire named twice, or more than 34.
bool ChooseWires(const std::vector<ForeignWire>& wires, const std::vector<std::string>& wanted,
                 std::vector<std::size_t>& chosen, std::string& error);

// The signal of each chosen wire: one named like a signal ("A3", "aclk") takes that signal,
// the others the free signals in list order (ACLK, A0 ... A15, BCLK, B0 ... B15). At most 34.
std::vector<int> PlaceWires(const std::vector<ForeignWire>& wires, const std::vector<std::size_t>& chosen);

// The signal names of the chosen wires: each its name, or where chosen names are equal, the
// shortest end of its path that tells it apart ("a.clk", "b.clk").
std::vector<std::string> WireLabels(const std::vector<ForeignWire>& wires,
                                    const std::vector<std::size_t>& chosen);

// "A0,tb.d[1]" split at the commas; empty parts are kept, and refused by ChooseWires.
std::vector<std::string> SplitWireList(const std::string& text);
