// SPDX-License-Identifier: GPL-3.0-or-later
// Value texts of decoded boxes, and their printing for the command line.
#include "decode/AnnotationText.h"

#include <cstdio>

#include "base/JsonText.h"

// Turns decoded items into text. One helper writes a value in hexadecimal, so 10 becomes "0xA" and
// 0 becomes "0x0"; two printers walk a list in order and keep its boxes, as plain lines or as a
// JSON array.
std::string HexValueText(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

std::string AnnotationLines(const AnnotationList& items) {
    std::string out;
    for (const auto& a : items) {
        if (a.kind != AnnotationKind::Box) continue;
        out += std::to_string(a.firstEntry) + ' ' + std::to_string(a.endEntry) + ' ' + a.text + '\n';
    }
    return out;
}

std::string AnnotationJson(const AnnotationList& items) {
    std::string out = "[";
    bool first = true;
    for (const auto& a : items) {
        if (a.kind != AnnotationKind::Box) continue;
        // The separator goes before an element, so skipped items leave no stray comma. With no box
        // at all, first stays true and the result is "[]" and a newline.
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"first\": " + std::to_string(a.firstEntry) + ", \"end\": " + std::to_string(a.endEntry) +
               ", \"text\": ";
        out += JsonQuote(a.text);
        out += '}';
    }
    out += first ? "]\n" : "\n]\n";
    return out;
}
