// SPDX-License-Identifier: GPL-3.0-or-later
// Value change dumps to and from the document.
#include "document/VcdProject.h"

#include <algorithm>
#include <cmath>

#include "document/CLADoc.h"

// Fills the document from a read value change dump, defaults first so that the rate, samples and
// names set after them stay, and packs the shown capture with its own period as a dump source.
void LoadVcdCapture(CLADoc& doc, const VcdCapture& vcd, int rateIndex) {
    doc.NewDocumentDefaults();
    doc.hardware.rateIndex = std::clamp(rateIndex, 0, kRateCount - 1);
    doc.hardware.externalClock = 0;
    doc.Capture().Edit([&](CaptureBuffer& capture) {
        capture.SetCompressed(0);
        capture.words = vcd.words;
        capture.SetCursor(0);
        capture.timing = doc.hardware.CurrentTiming();
    });
    for (const auto& [signal, name] : vcd.names) doc.signalTable.SetSignalName(signal, name);
}

VcdSource VcdSourceOf(const CLADoc& doc, bool vectors) {
    const CaptureBuffer shown = doc.ShownCapture();
    const double period = doc.TimePeriodOf(shown);
    return {shown, &doc.signalTable, &doc.rows, period, vectors};
}

int NearestRateIndex(const CLADoc& doc, double hertz) {
    int best = 0;
    double bestDistance = INFINITY;
    for (int i = 0; i < kRateCount; ++i) {
        // The product is 1 where rate and period match, so the distance is 0 there, and twice or
        // half the rate lie equally far; a tie keeps the lower index.
        const double distance =
            std::fabs(std::log(hertz * doc.hardware.samplePeriods[static_cast<std::size_t>(i)]));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}
