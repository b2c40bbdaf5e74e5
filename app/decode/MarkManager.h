// SPDX-License-Identifier: GPL-3.0-or-later
// The document's marks and measurements, their default content and the measurement texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/Mark.h"
#include "decode/Measurement.h"

class SharedCapture;
class SignalTable;

class MarkManager {
  public:
    static constexpr int32_t kDefaultMark1Position = 1004;
    static constexpr int32_t kDefaultMark2Position = 1044;

    // Holds the default content.
    MarkManager();

    // The capture and signal names the measurements read; set once by the document.
    void SetSources(const SharedCapture* captureBuffer, const SignalTable* signals);
    // The same with the capture handed out by a function: the one the user looks at.
    void SetSources(std::function<CaptureBuffer()> shownCapture, const SignalTable* signals);

    // Empties both lists and sets the default content: marks M1 (1004, cyan) and M2 (1044,
    // yellow), measurements T–M1 Interval and M1–M2 Cycles of signal 0.
    void Reset();

    // Append with the next id: the last entry's id plus one, 0 for an empty list.
    void AddMark(int32_t position, uint32_t colour, const std::string& name);
    void AddMeasurement(int32_t fromMark, int32_t toMark, int32_t kind, int32_t signal);

    // "M1", "M2", … : the first that no mark is named (exact comparison).
    std::string NewMarkName() const;

    // Both ignore an index outside the list. DeleteMark also removes the measurements that
    // then name a missing mark.
    void DeleteMark(int index);
    void DeleteMeasurement(int index);
    // The list index ShowMeasurement uses: negative → 0, past the end → the last.
    int ClampMeasurementIndex(int index) const;

    // Removes measurements that name a missing mark, then writes one text per measurement,
    // e.g. "  Interval  T - M1 = 2.00us" or "  Cycles  ACLK  M1 - M2 = 5". samplePeriod is
    // the capture's sample period in seconds. Every text reads one snapshot of the capture.
    // A re-entrant call does nothing.
    void RebuildMeasurementTexts(double samplePeriod);
    // The value after "= " for one measurement.
    std::string MeasurementValue(const Measurement& m, double samplePeriod) const;

    // Endpoints by id: -1 is the trigger position, named "T"; otherwise the first mark with
    // that id (position 0 and an empty name when there is none).
    int64_t MarkPosition(int32_t id) const;
    std::string MarkName(int32_t id) const;
    int FindMark(int32_t id) const;         // list index or -1
    int FindMeasurement(int32_t id) const;  // list index or -1
    // Id of the mark at a list index; -1 (the trigger) for -1 and for any index outside.
    int32_t MarkIdAt(int index) const;

    std::vector<Mark> marks;
    std::vector<Measurement> measurements;
    std::vector<std::string> measurementTexts;
    std::array<std::string, kMeasurementKindCount> kindNames{"Interval", "Rate", "Transitions", "Cycles"};

  private:
    bool EndpointExists(int32_t id) const;
    void RemoveOrphanMeasurements();
    // As the public ones, on a snapshot of the capture (null: none).
    std::string ValueOn(const CaptureBuffer* shot, const Measurement& m, double samplePeriod) const;
    int64_t PositionOn(const CaptureBuffer* shot, int32_t id) const;

    std::optional<CaptureBuffer> Shot() const;

    std::function<CaptureBuffer()> capture;
    const SignalTable* signalTable = nullptr;
    bool rebuilding = false;
};
