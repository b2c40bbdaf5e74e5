// SPDX-License-Identifier: GPL-3.0-or-later
// Placement of decoded items as each row's drawing accumulates its x positions.
#include "display/DecodedRowPlacement.h"

#include <array>

#include "base/CaptureBuffer.h"
#include "decode/RS232Decode.h"

std::vector<AnnotationSpan> PlaceI2CAnnotations(const AnnotationList& items,
                                                const DecoderGeometry& geometry) {
    std::vector<AnnotationSpan> spans;
    spans.reserve(items.size());
    double x = geometry.x0;
    for (const auto& item : items) {
        const double xEnd = x + geometry.entryDistance(item.firstEntry, item.endEntry);
        spans.push_back({x, xEnd});
        x = xEnd;
    }
    return spans;
}

std::vector<AnnotationSpan> PlaceSPIAnnotations(const AnnotationList& items,
                                                const DecoderGeometry& geometry) {
    std::vector<AnnotationSpan> spans;
    spans.reserve(items.size());
    double x = geometry.x0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const bool closing = i + 1 == items.size();
        const double xEnd = closing ? geometry.x0 + geometry.entryDistance(0, item.endEntry)
                                    : x + geometry.entryDistance(item.firstEntry, item.endEntry);
        spans.push_back({x, xEnd});
        x = xEnd;
    }
    return spans;
}

std::vector<AnnotationSpan> PlaceRS232Annotations(const AnnotationList& items,
                                                  const DecoderGeometry& geometry, double bitTime) {
    std::vector<AnnotationSpan> spans;
    spans.reserve(items.size());
    const double w = geometry.sampleWidth;
    double x = geometry.x0;  // x of sample `sample`, added up as the scan does
    std::int64_t sample = 0;
    std::int64_t frameFirst = 0;  // first sample of the current frame's start bit
    // Bit edges counted from a frame's first sample, the same for every frame.
    std::array<std::int64_t, kRS232MaxFrameBits + 2> edge{};
    for (std::size_t j = 0; j < edge.size(); ++j) edge[j] = RS232BitEdge(bitTime, static_cast<int>(j));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const double xStart = x;
        if (item.kind == AnnotationKind::Idle) {
            if (i + 1 == items.size()) {
                spans.push_back({xStart, geometry.x0 + kCaptureWords * w});
                break;
            }
            for (; sample < item.endEntry; ++sample) x += w;
        } else if (item.text == kRS232StopText || item.text == kRS232StartText ||
                   item.text == kRS232ParityText || item.text == kRS232ParityErrorText) {
            if (item.text == kRS232StartText) frameFirst = item.firstEntry;
            x += static_cast<double>(item.endEntry - item.firstEntry) * w;
        } else {
            // the data value: each data bit's own width, from the frame's bit edges
            for (std::size_t j = 1; j <= kRS232MaxFrameBits && frameFirst + edge[j] < item.endEntry; ++j)
                x += static_cast<double>(edge[j + 1] - edge[j]) * w;
        }
        if (item.kind == AnnotationKind::Box) sample = item.endEntry;
        spans.push_back({xStart, x});
    }
    return spans;
}
