// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics of every pulse of a signal, or of the stretches between a bus's value changes,
// over the capture or a part of it: widths, periods, frequency and duty cycle with their
// minimum, mean, maximum and standard deviation, and a histogram of widths or periods.
// Walked run by run, so a compressed capture costs its runs, not its samples.
#pragma once

#include <cstdint>
#include <vector>

#include "base/CaptureBuffer.h"

// Minimum, mean, maximum and (population) standard deviation of a list of values.
struct Spread {
    std::int64_t count = 0;
    double min = 0, mean = 0, max = 0, stddev = 0;
};

// One complete stretch of a level (or of a bus value): it begins at a change and ends at the
// next, both inside the range; stretches cut by the range's ends are not counted.
struct Stretch {
    std::int64_t first = 0;   // sample number of its first sample
    std::int64_t length = 0;  // samples
    bool high = false;        // a signal's level; for a bus, whether its value is non-zero
};

struct PulseStatistics {
    std::vector<Stretch> stretches;  // every complete stretch, in order
    // A signal's high and low pulses; a bus's stretches between value changes are in `high`
    // and `low` by whether the value is non-zero, and all of them in `widths`.
    Spread high, low, widths;
    // From a rising edge to the next (for a bus: from a change to the change after the next
    // one is not defined, so periods stay empty), in samples.
    Spread periods;
    Spread duty;             // high part of each period, 0 … 1
    std::int64_t edges = 0;  // changes inside the range
};

// The signal (0–33) over samples from … to − 1 (clamped to the capture).
PulseStatistics SignalStatistics(const CaptureBuffer& capture, int signal, std::int64_t from,
                                 std::int64_t to);
// A bus (its signals' mask) over samples from … to − 1: the stretches between value changes.
PulseStatistics BusStatistics(const CaptureBuffer& capture, std::uint64_t mask, std::int64_t from,
                              std::int64_t to);

// A histogram of values in `bins` equal bins from min to max; each bin keeps the indexes of
// the values it holds, so a bar's pulses can be stepped through.
struct Histogram {
    double min = 0, max = 0, binWidth = 0;
    std::vector<std::vector<std::size_t>> bins;
};
Histogram MakeHistogram(const std::vector<double>& values, int bins);

// The values a histogram of a statistic is drawn from, one per stretch or period, in order,
// with the first sample of each.
struct Series {
    std::vector<double> values;
    std::vector<std::int64_t> firstSamples;
};
enum class SeriesKind { kHighWidths, kLowWidths, kWidths, kPeriods };
Series SeriesOf(const PulseStatistics& s, SeriesKind kind);
