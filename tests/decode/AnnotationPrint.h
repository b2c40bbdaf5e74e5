// SPDX-License-Identifier: GPL-3.0-or-later
// Readable forms of annotation lists for test expectations and failure messages.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "decode/DecoderAnnotation.h"

inline std::ostream& operator<<(std::ostream& os, const DecoderAnnotation& a) {
    return os << (a.kind == AnnotationKind::Box ? "box " : "idle ") << a.firstEntry << ".." << a.endEntry
              << (a.text.empty() ? "" : " ") << a.text;
}

inline DecoderAnnotation BoxItem(int first, int end, std::string text) {
    return {first, end, std::move(text), AnnotationKind::Box};
}
inline DecoderAnnotation IdleItem(int first, int end) {
    return {first, end, {}, AnnotationKind::Idle};
}

inline std::vector<std::string> BoxTexts(const AnnotationList& items) {
    std::vector<std::string> texts;
    for (const auto& a : items)
        if (a.kind == AnnotationKind::Box) texts.push_back(a.text);
    return texts;
}

// Items follow each other without gap or overlap from entry 0 to `end`.
inline bool Contiguous(const AnnotationList& items, int end) {
    int at = 0;
    for (const auto& a : items) {
        if (a.firstEntry != at || a.endEntry < a.firstEntry) return false;
        at = a.endEntry;
    }
    return at == end;
}
