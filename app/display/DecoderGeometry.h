// SPDX-License-Identifier: GPL-3.0-or-later
// The window quantities a decoder draws with: x of entry 0, sample width, entry distance.
#pragma once

#include <functional>

struct DecoderGeometry {
    double x0 = 0.0;           // x of entry 0 in wave-cell coordinates
    double sampleWidth = 1.0;  // pixels per sample
    // x distance from entry a to entry b (for a compressed capture it sums the pairs' lengths)
    std::function<double(int a, int b)> entryDistance;
};
