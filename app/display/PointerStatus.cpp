// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer readout of the waveform window.
#include "display/PointerStatus.h"

#include "base/CaptureBuffer.h"
#include "base/SignalTable.h"
#include "decode/PointerReadout.h"
#include "display/WaveformLayout.h"

namespace display {

namespace {

// The bus whose bus row holds y (not its member rows), or null.
const BusEntry* BusRowAt(const WaveformLayout& layout, int y) {
    const SignalTable* table = layout.Sources().signalTable;
    if (!table) return nullptr;
    for (const DisplayRow& row : layout.Rows()) {
        // The row's first pixel line is excluded: a row at y 40 with height 20 holds 41 to 59.
        // SignalRowAt uses the same test, and the two must agree.
        if (!(row.y < y && y < row.y + row.height)) continue;
        // The row under y decides the answer, so a row of another type ends the search. The
        // subject is checked before it indexes the bus list.
        if (row.type != kRowBus || row.subject < 0 || row.subject >= static_cast<int>(table->buses.size()))
            return nullptr;
        return &table->buses[static_cast<std::size_t>(row.subject)];
    }
    return nullptr;
}

}  // namespace

int SignalRowAt(const WaveformLayout& layout, int y) {
    for (const DisplayRow& row : layout.Rows()) {
        if (!(row.y < y && y < row.y + row.height)) continue;
        // A subject is a signal index only on signal rows; on a bus row it indexes the buses,
        // hence the type test.
        return row.type == kRowSignal && row.subject >= 0 && row.subject < kSignalCount ? row.subject : -1;
    }
    return -1;
}

std::string PointerStatusText(const WaveformLayout& layout, int x, int y, double samplePeriod,
                              const ReadoutWords& words) {
    const CaptureBuffer* capture = layout.Sources().capture;
    const Rect& client = layout.ClientRect();
    if (!capture || capture->SampleCount() <= 0 || !client.Contains(x, y)) return {};
    // The wave area starts one pixel right of the name column's width, but exactly at the ruler's
    // height.
    if (x <= client.left + layout.NameColumnWidth() || y < client.top + kRulerHeight) return {};
    const int64_t sample = layout.XToSample(x);
    std::string text = PointerTimeText(sample, capture->triggerSample, samplePeriod, words);
    const int signal = SignalRowAt(layout, y);
    // Signal rows are tried first; the bus lookup runs only when no signal was found.
    if (signal >= 0) {
        const SignalTable* names = layout.Sources().signalTable;
        // The default name stands in both when there is no table and when the table's name is
        // empty.
        const std::string name = names ? names->GetSignalName(signal) : DefaultSignalName(signal);
        text += "  " + (name.empty() ? DefaultSignalName(signal) : name) + " " +
                PulseReadoutText(ReadPulseAt(*capture, signal, sample), samplePeriod, words);
    } else if (const BusEntry* bus = BusRowAt(layout, y)) {
        // Over a bus row its value there, in the bus's own format.
        const uint64_t value = capture->BusValue(capture->PositionOfSample(sample), bus->mask, bus->order);
        text += "  " + bus->GetBusName() + " = " + FormatBusValue(value, bus->format);
    }
    return text;
}

}  // namespace display
