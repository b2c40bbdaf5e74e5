// SPDX-License-Identifier: GPL-3.0-or-later
// One decoded item of a protocol row: a value box or an idle stretch between boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class AnnotationKind : std::uint8_t { Box, Idle };

// Entries are the decoder's own indices: samples of a plain capture, pairs of a compressed
// one. The item covers firstEntry … endEntry − 1.
struct DecoderAnnotation {
    std::int32_t firstEntry = 0;
    std::int32_t endEntry = 0;
    std::string text;  // empty for idle stretches
    AnnotationKind kind = AnnotationKind::Idle;

    bool operator==(const DecoderAnnotation&) const = default;
};

using AnnotationList = std::vector<DecoderAnnotation>;

// Where one annotation is drawn, in wave-cell x coordinates (not yet truncated).
struct AnnotationSpan {
    double xStart = 0.0;
    double xEnd = 0.0;
};
