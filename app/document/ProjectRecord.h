// SPDX-License-Identifier: GPL-3.0-or-later
// The project file's fields exactly as stored, and their byte encoding (little-endian).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CaptureBuffer.h"
#include "base/SignalTable.h"

constexpr uint32_t kProjectFixedBytes = 17090;  // header, words, display, names
constexpr uint32_t kProjectBusRecordBytes = 31;
constexpr uint32_t kProjectItemRecordBytes = 12;
constexpr uint32_t kProjectMarkRecordBytes = 28;
constexpr uint32_t kProjectMeasurementRecordBytes = 16;
constexpr uint32_t kProjectTriggerRecordBytes = 51;
constexpr uint32_t kProjectSettingsBytes = 30;  // item count and acquisition settings
constexpr uint32_t kProjectMarkCountBytes = 1;
constexpr uint32_t kProjectTailBytes = 107;  // measurement count, trigger bytes, two conditions
constexpr size_t kProjectMaxRecords = 255;   // a count byte
constexpr uint8_t kNoBusPosition = 0xFF;     // a bus id no longer in the list

struct ProjectBusRecord {
    uint64_t mask = 0;
    std::string name;
    uint8_t order = 0;
    uint8_t style = 0;
    uint8_t format = 0;
};

struct ProjectItemRecord {
    uint8_t kind = 0;
    uint8_t busPosition = 0;
    uint8_t channel = 0;
    int32_t height = 0;
    uint8_t expanded = 0;
    uint32_t colour = 0;
};

struct ProjectMarkRecord {
    int32_t position = 0;
    uint32_t colour = 0;
    std::string name;
};

struct ProjectMeasurementRecord {
    int32_t fromMark = -1;  // mark position in this file, -1 the trigger
    int32_t toMark = -1;
    int32_t kind = 0;
    int32_t signal = 0;
};

struct ProjectTriggerRecord {
    uint8_t edgeEnable = 0;
    uint8_t edgeSignal = 0;
    uint8_t edgeType = 0;
    uint8_t dataEnable = 0;
    uint8_t dataBusPosition = 0;
    uint64_t dataMax = 0;
    uint64_t dataMin = 0;
    uint8_t dataCompare = 0;
    uint8_t durationEnable = 0;
    int64_t durationLimitMax = 0;
    int64_t durationLimitMin = 0;
    uint8_t durationCompare = 0;
    uint8_t relativeEnable = 0;
    uint8_t relativeBusPosition = 0;
    uint64_t relativeValue = 0;
    uint8_t relativePosition = 0;
};

// Every field in file order; flags hold the stored byte.
struct ProjectRecord {
    uint32_t magic = 0x006F004B;  // "Ko" in UTF-16LE
    uint32_t length = 0;
    std::array<uint64_t, kCaptureWords> words{};
    uint32_t waveBackColour = 0;
    uint32_t newRowColour = 0;
    uint8_t showGrid = 0;
    uint8_t showTrigger = 0;
    uint8_t showMark = 0;
    uint8_t showMeasurement = 0;
    int32_t cursor = 0;
    uint8_t compressed = 0;
    std::vector<ProjectBusRecord> buses;
    std::array<std::string, kSignalCount> signalNames;
    std::vector<ProjectItemRecord> items;
    uint8_t externalClock = 0;
    uint32_t externalSource = 0;
    uint32_t rateIndex = 0;
    int32_t levelIndex[2] = {0, 0};
    float levelVolts[2] = {0, 0};
    uint32_t runMode = 0;
    std::vector<ProjectMarkRecord> marks;
    std::vector<ProjectMeasurementRecord> measurements;
    uint8_t triggerType = 0;
    uint16_t preTriggerPercent = 0;
    uint8_t combination = 0;
    ProjectTriggerRecord trigger[2];
};

// Length by the layout for the given counts.
constexpr uint32_t ProjectLengthFor(size_t buses, size_t items, size_t marks, size_t measurements) {
    return kProjectFixedBytes + kProjectBusRecordBytes * static_cast<uint32_t>(buses) +
           kProjectSettingsBytes + kProjectItemRecordBytes * static_cast<uint32_t>(items) +
           kProjectMarkCountBytes + kProjectMarkRecordBytes * static_cast<uint32_t>(marks) +
           kProjectTailBytes + kProjectMeasurementRecordBytes * static_cast<uint32_t>(measurements);
}
constexpr uint32_t kProjectMaxLength =
    ProjectLengthFor(kProjectMaxRecords, kProjectMaxRecords, kProjectMaxRecords, kProjectMaxRecords);

// The bytes of a record whose lists hold at most 255 entries each; the length field is
// written as the layout's length (record.length is ignored). Names longer than 9 UTF-16
// units are cut; `namesCut` counts them.
std::vector<uint8_t> EncodeProjectRecord(const ProjectRecord& record, int* namesCut = nullptr);

enum class ProjectDecodeError { kNone, kLengthMismatch, kCountsMismatch };

// Decodes a whole file. Fails when the stored length differs from size, or when the counts
// inside do not add up to exactly that length; `out` is then unspecified.
ProjectDecodeError DecodeProjectRecord(const uint8_t* data, size_t size, ProjectRecord& out);
