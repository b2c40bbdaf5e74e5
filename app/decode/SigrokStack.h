// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of the sigrok protocol decoders switched on: stacks of decoders, each layer
// a decoder id with its channel and option assignments as the user wrote them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One decoder of a stack. Assignments are "key=value" pairs in the order given: a key that
// names one of the decoder's channels takes a signal (ACLK, BCLK, A0-A15, B0-B15 or 0-33),
// any other key is an option, read as the type the decoder declares for it. The annotation
// rows named in `hiddenRows` (by id) are neither decoded into rows nor shown.
struct SigrokLayer {
    SigrokLayer() = default;
    SigrokLayer(std::string id, std::vector<std::pair<std::string, std::string>> given = {},
                std::vector<std::string> hidden = {})
        : decoder(std::move(id)), assignments(std::move(given)), hiddenRows(std::move(hidden)) {}

    std::string decoder;
    std::vector<std::pair<std::string, std::string>> assignments;
    std::vector<std::string> hiddenRows;

    bool operator==(const SigrokLayer&) const = default;
};

// The bottom layer reads the capture's signals; each layer above decodes the output of the
// one below it (eeprom24xx over i2c).
struct SigrokStack {
    std::vector<SigrokLayer> layers;

    bool operator==(const SigrokStack&) const = default;
};

// A layer in the command line's form "id:key=value:key=value:-row": a part without an equals
// sign that starts with "-" hides the annotation row of that id. Colons, equals signs,
// spaces, percent signs and line ends inside a key, value or row id are written as %XX.
std::string FormatSigrokLayer(const SigrokLayer& layer);
std::optional<SigrokLayer> ParseSigrokLayer(const std::string& text);

// A stack as one line: its layers in the form above, separated by single spaces, bottom first.
std::string FormatSigrokStack(const SigrokStack& stack);
std::optional<SigrokStack> ParseSigrokStack(const std::string& line);

// The signal index of a name or number as the decoders' channels take it, or -1.
int ParseSigrokSignal(const std::string& text);

// The value of `key` in the layer, or nullopt.
std::optional<std::string> SigrokAssignment(const SigrokLayer& layer, const std::string& key);
void SetSigrokAssignment(SigrokLayer& layer, const std::string& key, const std::string& value);

// Whether the layer shows its annotation row `rowId`.
bool SigrokRowShown(const SigrokLayer& layer, const std::string& rowId);
