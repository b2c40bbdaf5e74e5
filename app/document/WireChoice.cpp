// SPDX-License-Identifier: GPL-3.0-or-later
// Wires of another tool's capture chosen by name or path and placed on the signals.
#include "document/WireChoice.h"

#include <array>

namespace {

// Selects wires of a foreign capture, assigns each a signal and gives each a label. ChooseWires
// turns the wanted texts into indexes into the wire list, and PlaceWires and WireLabels take those
// indexes and return one entry per chosen wire in the same order. Names are compared with the
// signals' default names without regard to ASCII case, but the wanted texts must match a wire
// exactly.
std::string Lower(const std::string& s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

int SignalOfName(const std::string& name) {
    const std::string lower = Lower(name);
    for (int s = 0; s < kSignalCount; ++s)
        if (lower == Lower(DefaultSignalName(s))) return s;
    return -1;
}

// The last `parts` parts of a dotted path.
std::string PathEnd(const std::string& path, int parts) {
    // Each round steps back one dot. For "tb.a.clk", 1 part stops at the dot at 4 and gives "clk",
    // 2 parts stop at 2 and give "a.clk", and 3 find no further dot and give the whole path.
    // `parts` must be at least 1, as 0 would make substr start past the end and throw.
    std::size_t at = path.size();
    for (int p = 0; p < parts; ++p) {
        // With a dot at the very front `at` can reach 0, where at - 1 would wrap round to the
        // largest value.
        const std::size_t dot = at == 0 ? std::string::npos : path.rfind('.', at - 1);
        if (dot == std::string::npos) return path;
        at = dot;
    }
    return path.substr(at + 1);
}

}  // namespace

bool ChooseWires(const std::vector<ForeignWire>& wires, const std::vector<std::string>& wanted,
                 std::vector<std::size_t>& chosen, std::string& error) {
    chosen.clear();
    if (wanted.empty()) {
        for (std::size_t i = 0; i < wires.size(); ++i)
            if (!wires[i].vectorBit) chosen.push_back(i);
        if (chosen.size() > static_cast<std::size_t>(kSignalCount)) {
            error = "it has " + std::to_string(chosen.size()) +
                    " one-bit wires, more than the 34 signals: choose the wires to take";
            chosen.clear();
            return false;
        }
        return true;
    }
    if (wanted.size() > static_cast<std::size_t>(kSignalCount)) {
        error = std::to_string(wanted.size()) + " wires were chosen, more than the 34 signals";
        return false;
    }
    for (const std::string& w : wanted) {
        std::vector<std::size_t> byPath, byName;
        for (std::size_t i = 0; i < wires.size(); ++i) {
            if (wires[i].path == w) byPath.push_back(i);
            if (wires[i].name == w) byName.push_back(i);
        }
        // A single path match wins even if several wires bear the text as their name; otherwise
        // the name matches decide.
        const std::vector<std::size_t>& found = byPath.size() == 1 ? byPath : byName;
        if (found.size() != 1) {
            error = found.empty() ? "no wire is named \"" + w + "\""
                                  : "\"" + w + "\" names " + std::to_string(found.size()) +
                                        " wires: give the scope path, e.g. \"" + wires[found[0]].path + "\"";
            // `chosen` still holds the wires accepted before this one, so its content counts only
            // after a true result.
            return false;
        }
        // Indexes are compared, not texts, so a wire given once by path and once by name is caught
        // as well.
        for (std::size_t c : chosen)
            if (c == found[0]) {
                error = "the wire \"" + wires[c].path + "\" is chosen twice";
                return false;
            }
        chosen.push_back(found[0]);
    }
    return true;
}

std::vector<int> PlaceWires(const std::vector<ForeignWire>& wires, const std::vector<std::size_t>& chosen) {
    // Named wires are placed in a first pass, so that a wire without a signal's name cannot take a
    // signal that a later wire asks for: of "x" and "ACLK", the second gets ACLK and "x" then gets
    // A0. A second wire of the same name finds its signal taken and waits for the next pass.
    std::array<bool, kSignalCount> taken{};
    std::vector<int> signalOf(chosen.size(), -1);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const int s = SignalOfName(wires[chosen[i]].name);
        if (s >= 0 && !taken[s]) {
            taken[s] = true;
            signalOf[i] = s;
        }
    }
    int position = 0;
    for (int& s : signalOf) {
        if (s >= 0) continue;
        while (position < kSignalCount && taken[DisplayToSignal(position)]) ++position;
        // When the signals run out, the remaining wires keep -1.
        if (position >= kSignalCount) break;
        s = DisplayToSignal(position);
        taken[s] = true;
    }
    return signalOf;
}

std::vector<std::string> WireLabels(const std::vector<ForeignWire>& wires,
                                    const std::vector<std::size_t>& chosen) {
    std::vector<std::string> labels;
    for (std::size_t i : chosen) {
        bool clash = false;
        for (std::size_t j : chosen) clash = clash || (j != i && wires[j].name == wires[i].name);
        if (!clash) {
            labels.push_back(wires[i].name);
            continue;
        }
        // Enough scopes to tell it from every other chosen wire of that name.
        int parts = 1;
        for (bool unique = false; !unique; ++parts) {
            unique = true;
            const std::string end = PathEnd(wires[i].path, parts);
            for (std::size_t j : chosen)
                if (j != i && PathEnd(wires[j].path, parts) == end && end != wires[i].path) unique = false;
            // The whole path is accepted even if another wire has the same one, which guarantees
            // that the loop ends.
            if (end == wires[i].path) unique = true;
            if (unique) labels.push_back(end);
        }
    }
    return labels;
}

std::vector<std::string> SplitWireList(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma the length is huge and substr cuts it at the end of the text.
        // "A0," gives "A0" and an empty part, and an empty text gives one empty part.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}
