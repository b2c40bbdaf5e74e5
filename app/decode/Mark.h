// SPDX-License-Identifier: GPL-3.0-or-later
// A mark: a named, coloured sample position in the capture.
#pragma once

#include <cstdint>
#include <string>

struct Mark {
    int32_t position = 0;  // sample index; values outside the capture stay as they are
    uint32_t colour = 0;   // RGB, red in the low byte
    std::string name;      // UTF-8, non-empty after trimming blanks
    int32_t id = 0;        // identity used by measurements
};
