// SPDX-License-Identifier: GPL-3.0-or-later
// The document's marks and measurements, their default content and the measurement texts.
#include "decode/MarkManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/CaptureBuffer.h"
#include "base/DisplaySettings.h"
#include "base/SharedCapture.h"
#include "base/SignalTable.h"
#include "decode/MeasurementFormat.h"

namespace {

// Keeps marks and the measurements between them in two lists joined by id, and turns each
// measurement into a line of text. Because a measurement names its endpoints by id and not by list
// index, deleting a mark leaves the other measurements on their own marks. The capture is reached
// through a stored function, and one snapshot serves both the trigger position and the counting.
// With no capture set, the trigger falls back to kResetTriggerSample and counts read 0. Edits to
// the lists don't touch the texts, so RebuildMeasurementTexts has to run after them.
constexpr const char* kTriggerName = "T";
constexpr const char* kMarkNamePrefix = "M";
constexpr uint32_t kMark1Colour = Rgb(0, 255, 255);
constexpr uint32_t kMark2Colour = Rgb(255, 255, 0);

template <class List>
int32_t NextId(const List& list) {
    if (list.empty()) return 0;
    // Only the last entry is read, so the ids 0, 1, 3 give 4. Deleting the last entry frees its id
    // for the next one added; a measurement still holding that id would silently attach to the new
    // mark, which is why DeleteMark drops orphans at once.
    const int32_t last = list.back().id;
    return last == std::numeric_limits<int32_t>::max() ? last : last + 1;
}

// trunc(x) as a 32-bit integer, saturated at the type's limits.
int32_t TruncToInt32(double x) {
    // NaN passes neither limit test below, and casting it to an integer is undefined.
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (x <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

}  // namespace

MarkManager::MarkManager() {
    Reset();
}

void MarkManager::SetSources(const SharedCapture* captureBuffer, const SignalTable* signals) {
    capture = nullptr;
    // The lambda keeps the bare pointer, so the shared capture must outlive this manager or be
    // replaced by another call. A null pointer leaves the function empty, which Shot reports as no
    // capture.
    if (captureBuffer) capture = [captureBuffer] { return captureBuffer->Snapshot(); };
    signalTable = signals;
}

void MarkManager::SetSources(std::function<CaptureBuffer()> shownCapture, const SignalTable* signals) {
    capture = std::move(shownCapture);
    signalTable = signals;
}

std::optional<CaptureBuffer> MarkManager::Shot() const {
    if (!capture) return std::nullopt;
    return capture();
}

void MarkManager::Reset() {
    marks.clear();
    measurements.clear();
    measurementTexts.clear();
    AddMark(kDefaultMark1Position, kMark1Colour, "M1");
    AddMark(kDefaultMark2Position, kMark2Colour, "M2");
    // The marks come first because their ids are read here; after the clear they are 0 and 1.
    AddMeasurement(kTriggerEndpoint, marks[0].id, kMeasureInterval, 0);
    AddMeasurement(marks[0].id, marks[1].id, kMeasureCycles, 0);
}

void MarkManager::AddMark(int32_t position, uint32_t colour, const std::string& name) {
    // NextId runs before push_back inserts anything, so it sees the previous last entry.
    marks.push_back(Mark{position, colour, name, NextId(marks)});
}

void MarkManager::AddMeasurement(int32_t fromMark, int32_t toMark, int32_t kind, int32_t signal) {
    measurements.push_back(Measurement{fromMark, toMark, kind, signal, NextId(measurements)});
}

std::string MarkManager::NewMarkName() const {
    for (int n = 1;; ++n) {
        // The loop ends after at most one try more than there are marks. Gaps are filled: M1 and
        // M3 give M2.
        std::string name = kMarkNamePrefix + std::to_string(n);
        if (std::none_of(marks.begin(), marks.end(), [&](const Mark& m) { return m.name == name; }))
            return name;
    }
}

void MarkManager::DeleteMark(int index) {
    if (index < 0 || index >= static_cast<int>(marks.size())) return;
    marks.erase(marks.begin() + index);
    RemoveOrphanMeasurements();
}

void MarkManager::DeleteMeasurement(int index) {
    if (index < 0 || index >= static_cast<int>(measurements.size())) return;
    measurements.erase(measurements.begin() + index);
}

int MarkManager::ClampMeasurementIndex(int index) const {
    // An empty list would hand std::clamp an upper bound of -1 below its lower bound 0, which is
    // undefined.
    if (measurements.empty()) return -1;
    return std::clamp(index, 0, static_cast<int>(measurements.size()) - 1);
}

bool MarkManager::EndpointExists(int32_t id) const {
    return id == kTriggerEndpoint || FindMark(id) >= 0;
}

void MarkManager::RemoveOrphanMeasurements() {
    // Walking backwards keeps the indexes still to be visited valid after an erase.
    for (int i = static_cast<int>(measurements.size()) - 1; i >= 0; --i) {
        const Measurement& m = measurements[i];
        if (!EndpointExists(m.fromMark) || !EndpointExists(m.toMark))
            measurements.erase(measurements.begin() + i);
    }
}

std::string MarkManager::MeasurementValue(const Measurement& m, double period) const {
    const std::optional<CaptureBuffer> shot = Shot();
    return ValueOn(shot ? &*shot : nullptr, m, period);
}

std::string MarkManager::ValueOn(const CaptureBuffer* shot, const Measurement& m, double period) const {
    const int64_t a = PositionOn(shot, m.fromMark);
    const int64_t b = PositionOn(shot, m.toMark);
    switch (m.kind) {
        case kMeasureInterval: {
            std::string text = FormatTime(period * static_cast<double>(b - a));
            // FormatTime signs zero and positive times with "+", which is dropped here; a minus
            // stays. At 500 ns per sample, 1000 to 1004 reads "2.00us" and the reverse "-2.00us".
            if (a <= b && !text.empty() && text[0] == '+') text.erase(0, 1);
            return text;
        }
        case kMeasureRate:
            // Equal endpoints would divide by zero below.
            if (a == b) return "0Hz";
            // The rate is cut to whole hertz before formatting and is negative when the endpoints
            // are reversed. Three samples of 1 us give 333333, shown as "333.33KHz".
            return FormatFrequency(TruncToInt32(1.0 / (static_cast<double>(b - a) * period)));
        case kMeasureTransitions:
            return std::to_string(shot ? CountTransitions(*shot, a, b, m.signal) : 0);
        case kMeasureCycles:
            // A cycle is two level changes. The division truncates toward zero, so 5 gives 2 and
            // -5 gives -2.
            return std::to_string(shot ? CountTransitions(*shot, a, b, m.signal) / 2 : 0);
        default:
            return std::string();
    }
}

void MarkManager::RebuildMeasurementTexts(double samplePeriod) {
    if (rebuilding) return;
    rebuilding = true;
    measurementTexts.clear();
    // Done before the loop, since erasing during it would invalidate its iterators.
    RemoveOrphanMeasurements();
    const std::optional<CaptureBuffer> shot = Shot();
    for (const Measurement& m : measurements) {
        // Clamped because it indexes kindNames.
        const int kind = std::clamp<int32_t>(m.kind, 0, kMeasurementKindCount - 1);
        std::string text = "  " + kindNames[kind] + "  ";
        if (m.kind == kMeasureTransitions || m.kind == kMeasureCycles)
            text += (signalTable ? signalTable->GetSignalName(m.signal) : DefaultSignalName(m.signal)) + "  ";
        text += MarkName(m.fromMark) + " - " + MarkName(m.toMark) + " = " +
                ValueOn(shot ? &*shot : nullptr, m, samplePeriod);
        measurementTexts.push_back(std::move(text));
    }
    rebuilding = false;
}

int64_t MarkManager::MarkPosition(int32_t id) const {
    if (id == kTriggerEndpoint) return capture ? capture().triggerSample : kResetTriggerSample;
    // A mark's position doesn't depend on the capture, so no snapshot is taken for it.
    return PositionOn(nullptr, id);
}

int64_t MarkManager::PositionOn(const CaptureBuffer* shot, int32_t id) const {
    if (id == kTriggerEndpoint) return shot ? shot->triggerSample : kResetTriggerSample;
    const int i = FindMark(id);
    return i < 0 ? 0 : marks[i].position;
}

std::string MarkManager::MarkName(int32_t id) const {
    if (id == kTriggerEndpoint) return kTriggerName;
    const int i = FindMark(id);
    return i < 0 ? std::string() : marks[i].name;
}

int MarkManager::FindMark(int32_t id) const {
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i].id == id) return static_cast<int>(i);
    return -1;
}

int MarkManager::FindMeasurement(int32_t id) const {
    for (std::size_t i = 0; i < measurements.size(); ++i)
        if (measurements[i].id == id) return static_cast<int>(i);
    return -1;
}

int32_t MarkManager::MarkIdAt(int index) const {
    if (index < 0 || index >= static_cast<int>(marks.size())) return kTriggerEndpoint;
    return marks[index].id;
}
