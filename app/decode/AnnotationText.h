// SPDX-License-Identifier: GPL-3.0-or-later
// Text forms of a decoded row's boxes: a value's text, one line per box, or a JSON array.
#pragma once

#include <cstdint>
#include <string>

#include "decode/DecoderAnnotation.h"

// The text of an RS232 or SPI value box: "0x", then upper-case hexadecimal digits
// without leading zeros.
std::string HexValueText(std::uint32_t value);

// Appended to the value of a frame that ended before all its bits arrived.
inline constexpr const char* kIncompleteMark = "?";

// "<first entry> <end entry> <text>\n" for every box in drawing order; idle stretches
// are left out.
std::string AnnotationLines(const AnnotationList& items);

// The same boxes as [{"first": F, "end": E, "text": "T"}, ...] followed by a newline.
std::string AnnotationJson(const AnnotationList& items);
