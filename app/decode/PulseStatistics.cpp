// SPDX-License-Identifier: GPL-3.0-or-later
// Pulse statistics walked run by run.
#include "decode/PulseStatistics.h"

#include <algorithm>
#include <cmath>

namespace {

// Welford's running mean and variance: exact enough for 10^9-sample widths.
struct Accumulator {
    std::int64_t n = 0;
    double mean = 0, m2 = 0, min = 0, max = 0;
    void Add(double x) {
        ++n;
        // The first value replaces the initial zeros, which would otherwise count as a minimum or
        // maximum.
        if (n == 1) min = max = x;
        min = std::min(min, x);
        max = std::max(max, x);
        const double d = x - mean;
        mean += d / static_cast<double>(n);
        // One factor is the distance from the old mean, the other from the new, so the mean must
        // be updated in between. Adding 2 and then 4 gives mean 3 and m2 = 2 * 1 = 2, a deviation
        // of sqrt(2 / 2) = 1.
        m2 += d * (x - mean);
    }
    Spread Result() const {
        Spread s;
        s.count = n;
        if (n == 0) return s;
        s.min = min;
        s.mean = mean;
        s.max = max;
        s.stddev = std::sqrt(m2 / static_cast<double>(n));
        return s;
    }
};

// The stretches of (word & mask) between changes inside [from, to), with the edge count.
template <class Key>
PulseStatistics Walk(const CaptureBuffer& capture, std::int64_t from, std::int64_t to, Key key) {
    PulseStatistics out;
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, capture.SampleCount());
    if (from >= to) return out;
    const int firstRun = capture.RunOfSample(from);
    if (firstRun < 0) return out;
    bool started = false;  // a change seen: the current stretch is complete at its start
    std::int64_t stretchStart = from;
    std::uint64_t current = 0;
    bool haveValue = false;
    for (int k = firstRun; k < capture.RunCount(); ++k) {
        const CaptureRun run = capture.RunAt(k);
        if (run.firstSample >= to) break;
        const std::uint64_t v = key(capture.Word(run.position));
        const std::int64_t at = std::max(run.firstSample, from);
        if (!haveValue) {
            // The first run only sets the value to compare with; it is not an edge.
            current = v;
            haveValue = true;
            continue;
        }
        // Runs that differ only in bits outside the key belong to the same stretch.
        if (v == current) continue;
        ++out.edges;
        // The first change opens a stretch without storing one, as what came before it is cut by
        // the range. Low for 0 to 9, high for 10 to 14 and low to the end gives 2 edges and one
        // stretch, first 10 and length 5.
        if (started) out.stretches.push_back({stretchStart, at - stretchStart, current != 0});
        started = true;
        stretchStart = at;
        current = v;
    }
    return out;
}

void Summarise(PulseStatistics& s, bool periods) {
    Accumulator high, low, all, period, duty;
    for (const Stretch& t : s.stretches) {
        const auto w = static_cast<double>(t.length);
        (t.high ? high : low).Add(w);
        all.Add(w);
    }
    if (periods) {
        // A period begins at a rising edge: a high stretch and the low one after it.
        for (std::size_t i = 0; i + 1 < s.stretches.size(); ++i) {
            const Stretch& h = s.stretches[i];
            const Stretch& l = s.stretches[i + 1];
            // Only a high stretch followed by a low one makes a period, so a leading low stretch
            // or a trailing high one is skipped. High 5 and low 15 give period 20 and duty 0.25.
            if (!h.high || l.high) continue;
            const auto p = static_cast<double>(h.length + l.length);
            period.Add(p);
            duty.Add(static_cast<double>(h.length) / p);
        }
    }
    s.high = high.Result();
    s.low = low.Result();
    s.widths = all.Result();
    s.periods = period.Result();
    s.duty = duty.Result();
}

}  // namespace

PulseStatistics SignalStatistics(const CaptureBuffer& capture, int signal, std::int64_t from,
                                 std::int64_t to) {
    // Shifting a 64-bit word by a negative count or by 64 and more is undefined.
    if (signal < 0 || signal > 63) return {};
    PulseStatistics s = Walk(capture, from, to, [signal](std::uint64_t w) { return (w >> signal) & 1; });
    Summarise(s, true);
    return s;
}

PulseStatistics BusStatistics(const CaptureBuffer& capture, std::uint64_t mask, std::int64_t from,
                              std::int64_t to) {
    PulseStatistics s = Walk(capture, from, to, [mask](std::uint64_t w) { return w & mask; });
    // Two neighbouring bus stretches can both be non-zero, so high and low don't mark edges and no
    // periods are taken.
    Summarise(s, false);
    return s;
}

Histogram MakeHistogram(const std::vector<double>& values, int bins) {
    Histogram h;
    // An empty list has no minimum to dereference.
    if (values.empty() || bins <= 0) return h;
    h.min = *std::min_element(values.begin(), values.end());
    h.max = *std::max_element(values.begin(), values.end());
    h.bins.resize(static_cast<std::size_t>(bins));
    const double span = h.max - h.min;
    // When all values are equal the width is 1, and they all go into bin 0 without a division.
    h.binWidth = span > 0 ? span / bins : 1.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // For 2, 5 and 12 in 5 bins the width is 2: 5 falls in bin 1, and 12 computes to 5 and is
        // capped to 4.
        auto b = span > 0 ? static_cast<std::size_t>((values[i] - h.min) / h.binWidth) : 0;
        b = std::min(b, h.bins.size() - 1);  // the maximum belongs to the last bin
        h.bins[b].push_back(i);
    }
    return h;
}

Series SeriesOf(const PulseStatistics& s, SeriesKind kind) {
    Series out;
    if (kind == SeriesKind::kPeriods) {
        for (std::size_t i = 0; i + 1 < s.stretches.size(); ++i) {
            const Stretch& h = s.stretches[i];
            const Stretch& l = s.stretches[i + 1];
            // The same pairing as in Summarise; the two must stay alike for this series to match
            // the period statistics.
            if (!h.high || l.high) continue;
            out.values.push_back(static_cast<double>(h.length + l.length));
            out.firstSamples.push_back(h.first);
        }
        return out;
    }
    for (const Stretch& t : s.stretches) {
        if ((kind == SeriesKind::kHighWidths && !t.high) || (kind == SeriesKind::kLowWidths && t.high))
            continue;
        // Both lists grow together, so an index kept in a histogram bin also finds the first
        // sample.
        out.values.push_back(static_cast<double>(t.length));
        out.firstSamples.push_back(t.first);
    }
    return out;
}
