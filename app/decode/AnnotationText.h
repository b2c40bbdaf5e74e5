// Text forms of a decoded row's boxes: one line per box, or a JSON array.
#pragma once

#include <string>

#include "decode/DecoderAnnotation.h"

// "<first entry> <end entry> <text>\n" for every box in drawing order; idle stretches
// are left out.
std::string AnnotationLines(const AnnotationList& items);

// The same boxes as [{"first": F, "end": E, "text": "T"}, ...] followed by a newline.
std::string AnnotationJson(const AnnotationList& items);
