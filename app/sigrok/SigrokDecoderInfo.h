// SPDX-License-Identifier: GPL-3.0-or-later
// What a sigrok protocol decoder declares about itself, copied out of the library.
#pragma once

#include <string>
#include <vector>

#include "decode/DecoderAnnotation.h"

struct SigrokChannelInfo {
    std::string id;
    std::string name;
    std::string description;
    bool optional = false;
};

enum class SigrokOptionType { kText, kInteger, kReal };

// An option with its declared type, its default and, when the decoder lists them, the only
// values it takes (all in text form, numbers in the C locale).
struct SigrokOptionInfo {
    std::string id;
    std::string description;
    SigrokOptionType type = SigrokOptionType::kText;
    std::string defaultValue;
    std::vector<std::string> choices;
};

// An annotation row: the annotation classes shown on it.
struct SigrokRowInfo {
    std::string id;
    std::string description;
    std::vector<int> classes;
};

struct SigrokDecoderInfo {
    std::string id;
    std::string name;
    std::string longName;
    std::string description;
    std::string licence;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::vector<SigrokChannelInfo> channels;  // required ones first, then the optional ones
    std::vector<SigrokOptionInfo> options;
    std::vector<std::string> annotationClasses;
    std::vector<SigrokRowInfo> rows;  // one row holding every class when none is declared

    // Whether this decoder takes the output of `below` as its input.
    bool Takes(const SigrokDecoderInfo& below) const;
};

// One decoded row of a stack: the annotations of one annotation row of one layer, boxes in
// the order the decoder put them out (sample numbers of a plain capture).
struct SigrokDecodedRow {
    std::string decoder;
    std::string rowId;
    std::string rowDescription;
    AnnotationList items;
};

struct SigrokDecodeResult {
    std::vector<SigrokDecodedRow> rows;
    std::string error;     // empty when the stack decoded to its end
    bool refused = false;  // the stack does not fit its decoders; nothing was decoded
};
