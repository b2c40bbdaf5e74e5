// SPDX-License-Identifier: GPL-3.0-or-later
// Time and frequency texts and the transition counter used by measurements and the ruler.
#pragma once

#include <cstdint>
#include <string>

class CaptureBuffer;

// "%.2fns", "%.2fus", "%.2fms" or "%.2fs" by the size of t, prefixed by "+" when t ≥ 0.
std::string FormatTime(double seconds);
// "%ldHz", "%.2fKHz", "%.2fMHz" or "%.2fGHz" by the size of f.
std::string FormatFrequency(int32_t hertz);
// Level changes of `signal` between samples k and k + 1 for lo ≤ k ≤ hi − 2 (lo, hi the
// smaller and larger of a and b), negated when a > b. Only pairs of samples inside the
// capture count; a compressed capture is counted run by run.
int32_t CountTransitions(const CaptureBuffer& capture, int64_t a, int64_t b, int signal);
