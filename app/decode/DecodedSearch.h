// SPDX-License-Identifier: GPL-3.0-or-later
// Searching decoded items: a query typed as hexadecimal ("0x50", or "4B" with a letter among
// its digits), decimal ("75"), one character ("K"), or any other text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decode/DecoderAnnotation.h"

struct DecodedQuery {
    bool empty = true;
    bool hasValue = false;  // hex, decimal or one character: items are matched by value
    uint64_t value = 0;
    std::string text;      // lower case; matched as a part of the item's text otherwise
    bool textToo = false;  // hex digits without a prefix ("4B", "add"): a value and a text
};

DecodedQuery ParseDecodedQuery(const std::string& query);

// The value of a box text "0x4B", "0x50h", "01010000b" or "80"; false for texts such as
// "S", "ACK", "Write".
bool AnnotationValue(const std::string& text, uint64_t& value);

// An empty query matches every box; idle stretches never match. A one-character query
// also matches a box of exactly that text ("S", "P").
bool AnnotationMatches(const DecoderAnnotation& item, const DecodedQuery& query);

// The same for a sigrok decoder's text, which writes values as hexadecimal digits without a
// prefix, often after a label ("4B", "Data write: 4B"), or as a character ("K"): a value
// query matches a word of the text read as hexadecimal, or a text of one character other
// than a digit by its code (a lone digit is a value: bit rows show "0" and "1").
bool SigrokAnnotationMatches(const std::string& text, const DecodedQuery& query);

// Indexes of the matching items, in order.
std::vector<int> FilterAnnotations(const AnnotationList& items, const DecodedQuery& query);
