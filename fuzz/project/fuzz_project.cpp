// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: reading project files from arbitrary bytes, as given and with their
// length field made to match so that the records behind it are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace {

constexpr size_t kLengthOffset = 4;

void Check(const uint8_t* data, size_t size) {
    CLADoc doc;
    if (!ReadProjectBytes(doc, data, size)) return;
    // What was read is sound: the sample count matches the memory, lists fit a file.
    const CaptureBuffer cap = doc.Capture().Snapshot();
    if (!cap.compressed && cap.SampleCount() != kCaptureWords) std::abort();
    if (cap.SampleCount() < 1) std::abort();
    for (const DisplayItem& it : doc.rows.items)
        if (doc.signalTable.FindBusIndex(it.id) < 0) std::abort();
    doc.marks.RebuildMeasurementTexts(doc.hardware.SamplePeriod());
    // Saving what was read gives a valid file that reads back to the same bytes.
    const std::vector<uint8_t> once = EncodeProjectRecord(RecordFromDocument(doc));
    if (once.size() != ProjectFileLength(doc)) std::abort();
    CLADoc again;
    if (!ReadProjectBytes(again, once.data(), once.size())) std::abort();
    if (EncodeProjectRecord(RecordFromDocument(again)) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(data, size);
    if (size >= kLengthOffset + 4) {
        std::vector<uint8_t> fixed(data, data + size);
        for (size_t i = 0; i < 4; ++i) fixed[kLengthOffset + i] = static_cast<uint8_t>(size >> (8 * i));
        Check(fixed.data(), fixed.size());
    }
    return 0;
}
