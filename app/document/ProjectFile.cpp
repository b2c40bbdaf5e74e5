// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading a document as a project file (.kvx).
#include "document/ProjectFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>

#include "base/ExportFile.h"
#include "base/InputFile.h"
#include "base/PathText.h"
#include "document/CLADoc.h"
#include "document/NameField.h"
#include "document/SigrokSideFile.h"

namespace {

// Moves a document to and from a project file by way of a ProjectRecord. Saving builds the record,
// encodes it in memory, replaces the target file and then writes the sigrok side file; loading
// checks and reads the file, decodes it into a separate record and applies that to the document.
// Buses and marks have ids in the document but list positions in the file, so both directions must
// handle these lists before whatever refers to them. Adjustments made on the way are collected as
// lines in a ProjectChanges list.
constexpr int kRunModeCount = 4;
constexpr int kMinPreTrigger = 0;  // a compressed capture has none
constexpr int kMaxPreTrigger = 100;
constexpr int kMaxRowHeight = 4096;

// The system's description of a failure, cut to the length a message shows.
std::string Clipped(std::string description) {
    if (description.size() > kMaxErrorDescription) description.resize(kMaxErrorDescription);
    return description;
}

std::string SystemDescription(int err) {
    return Clipped(std::strerror(err));
}

std::string WithDescription(const CLADoc& doc, int textId, int err) {
    return doc.Text(textId) + " " + SystemDescription(err);
}

// A null list means the caller does not want the notes; the adjustment itself is made all the
// same.
void Note(ProjectChanges* changes, std::string line) {
    if (changes) changes->push_back(std::move(line));
}

// Clamps a stored value into lo … hi and notes the change.
template <class T>
T ClampField(int64_t value, int64_t lo, int64_t hi, const char* field, ProjectChanges* changes) {
    // Compared in 64 bits before narrowing, so that a stored unsigned 4294967295 is seen as too
    // large and becomes hi, where a cast to int32_t first would make it -1 and so lo.
    const int64_t c = std::clamp(value, lo, hi);
    if (c != value)
        Note(changes, std::string(field) + " " + std::to_string(value) + " is out of range; " +
                          std::to_string(c) + " is used.");
    return static_cast<T>(c);
}

// Any nonzero byte counts as set, so a stored 7 becomes 1 and is not noted as a change.
int32_t Flag(uint8_t stored) {
    return stored != 0 ? 1 : 0;
}

// Turns a bus id into its position among the first savedBuses buses. An unknown id and a bus
// beyond that limit both give kNoBusPosition. The limit also keeps the position within a byte.
uint8_t BusPositionOf(const CLADoc& doc, int32_t busId, size_t savedBuses) {
    const int pos = doc.signalTable.FindBusIndex(busId);
    return (pos < 0 || static_cast<size_t>(pos) >= savedBuses) ? kNoBusPosition : static_cast<uint8_t>(pos);
}

// Encodes the name on trial and decodes the result, so the note quotes exactly the text a later
// load will show. The record keeps the full name; the cut that counts is made when the record is
// encoded.
void NoteCutName(ProjectChanges* changes, const char* what, const std::string& name) {
    uint8_t field[kNameFieldBytes];
    if (!EncodeNameField(name, field)) return;
    Note(changes, std::string(what) + " \"" + name + "\" is saved as \"" + DecodeNameField(field) +
                      "\" (a name holds at most 9 characters).");
}

// How many entries of a list are saved. The caller must also test references into the list against
// this number, since entries past it have no position in the file.
template <class List>
size_t LimitCount(const List& list, const char* what, ProjectChanges* changes) {
    if (list.size() <= kProjectMaxRecords) return list.size();
    Note(changes, "Only the first " + std::to_string(kProjectMaxRecords) + " of " +
                      std::to_string(list.size()) + " " + what + " are saved.");
    return kProjectMaxRecords;
}

// One unit's settings are spread over its TriggerSetting and the arrays of the setup that are
// indexed by unit; both are gathered into one record here. ApplyTriggerRecord is the reverse, so a
// field added to one belongs in the other.
ProjectTriggerRecord TriggerRecordOf(const CLADoc& doc, const TriggerSetup& h, int unit, size_t savedBuses) {
    const TriggerSetting& t = unit == kTriggerUnitA ? h.triggerA : h.triggerB;
    ProjectTriggerRecord r;
    r.edgeEnable = static_cast<uint8_t>(Flag(t.edgeEnable != 0));
    // Clamped before the cast, because a byte would wrap: 256 would be stored as signal 0.
    r.edgeSignal = static_cast<uint8_t>(std::clamp<int32_t>(t.edgeSignal, 0, kSignalCount - 1));
    r.edgeType = static_cast<uint8_t>(std::clamp<int32_t>(t.edgeType, 0, kEdgeTypeCount - 1));
    r.dataEnable = static_cast<uint8_t>(Flag(t.dataEnable != 0));
    r.dataBusPosition = BusPositionOf(doc, h.dataBusId[unit], savedBuses);
    r.dataMax = t.dataMax;
    r.dataMin = t.dataMin;
    r.dataCompare = t.dataCompare;
    r.durationEnable = static_cast<uint8_t>(Flag(t.durationEnable != 0));
    r.durationLimitMax = h.durationLimitMax[unit];
    r.durationLimitMin = h.durationLimitMin[unit];
    r.durationCompare = t.durationCompare;
    r.relativeEnable = static_cast<uint8_t>(Flag(t.relativeEnable != 0));
    r.relativeBusPosition = BusPositionOf(doc, h.relativeBusId[unit], savedBuses);
    r.relativeValue = t.relativeValue;
    r.relativePosition = t.relativePosition;
    return r;
}

// Needs the loaded buses to be in the signal table already, as the stored positions are looked up
// there.
void ApplyTriggerRecord(const CLADoc& doc, TriggerSetup& h, const ProjectTriggerRecord& r, int unit,
                        ProjectChanges* ch) {
    TriggerSetting& t = unit == kTriggerUnitA ? h.triggerA : h.triggerB;
    const BusList& buses = doc.signalTable.buses;
    // A position past the end of the list becomes -1, the id for no bus.
    auto busId = [&](uint8_t pos) { return pos < buses.size() ? buses[pos].id : -1; };
    const std::string u = unit == kTriggerUnitA ? "Trigger A " : "Trigger B ";
    t.edgeEnable = Flag(r.edgeEnable);
    t.edgeSignal = ClampField<int32_t>(r.edgeSignal, 0, kSignalCount - 1, (u + "edge signal").c_str(), ch);
    t.edgeType = ClampField<int32_t>(r.edgeType, 0, kEdgeTypeCount - 1, (u + "edge type").c_str(), ch);
    t.dataEnable = Flag(r.dataEnable);
    h.dataBusId[unit] = busId(r.dataBusPosition);
    t.dataMax = r.dataMax;
    t.dataMin = r.dataMin;
    t.dataCompare =
        ClampField<uint8_t>(r.dataCompare, 0, kCompareModeCount - 1, (u + "data compare").c_str(), ch);
    t.durationEnable = Flag(r.durationEnable);
    // The limits are 32-bit values stored sign-extended: their low 32 bits count.
    h.durationLimitMax[unit] = static_cast<int32_t>(static_cast<uint32_t>(r.durationLimitMax));
    // Both 0x00000000FFFFFFFF and 0xFFFFFFFFFFFFFFFF give -1 here.
    h.durationLimitMin[unit] = static_cast<int32_t>(static_cast<uint32_t>(r.durationLimitMin));
    t.durationCompare = ClampField<uint8_t>(r.durationCompare, 0, kCompareModeCount - 1,
                                            (u + "duration compare").c_str(), ch);
    t.relativeEnable = Flag(r.relativeEnable);
    h.relativeBusId[unit] = busId(r.relativeBusPosition);
    t.relativeValue = r.relativeValue;
    t.relativePosition = ClampField<uint8_t>(r.relativePosition, 0, kRelativePositionCount - 1,
                                             (u + "relative position").c_str(), ch);
}

bool HasProjectExtension(const std::string& path) {
    return shell::EndsWithNoCase(path, kProjectExtension);
}

// Writes bytes through a temporary file beside the target, renamed over it when complete.
// Returns false with the system's description in `error` when a step fails.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    ExportFile file(path);
    if (!file.Open(error)) return false;
    file.Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file.Commit(error);
}

// Shows the text and also hands it to the caller if asked. ReadProjectBytes does not use this,
// because it must stay silent; ReadProject reports on its behalf.
void Report(CLADoc& doc, const std::string& text, std::string* message) {
    doc.ShowMessage(text);
    if (message) *message = text;
}

}  // namespace

// Collects the saved state without changing the document. The number of saved buses is settled
// before rows and triggers, and the number of saved marks before measurements, because references
// to entries that are not saved have to be dropped or blanked.
ProjectRecord RecordFromDocument(CLADoc& doc, ProjectChanges* ch) {
    ProjectRecord p;
    const HardwareSession& h = doc.hardware;
    const SignalTable& st = doc.signalTable;
    CaptureTiming timing;
    // Words, cursor, compression and timing are copied in one Edit call, so that they describe the
    // same capture.
    doc.Capture().Edit([&](CaptureBuffer& cap) {
        p.words = cap.words;
        // The cursor has 64 bits in the document and 32 in the file: 3000000000 is saved as
        // 2147483647 instead of wrapping to a negative number.
        p.cursor =
            static_cast<int32_t>(std::clamp<int64_t>(cap.Cursor(), 0, std::numeric_limits<int32_t>::max()));
        p.compressed = static_cast<uint8_t>(Flag(cap.compressed != 0));
        timing = cap.timing;
    });
    // Words, compression flag and timing are replaced together, as the words can't be read
    // correctly with another capture's settings. The cursor stays the one read above.
    if (CaptureBuffer older; doc.history.CopyOlderShown(older)) {
        p.words = older.words;  // an older capture of the history is the one shown
        p.compressed = static_cast<uint8_t>(Flag(older.compressed != 0));
        timing = older.timing;
    }
    p.waveBackColour = doc.display.waveBackColour;
    p.newRowColour = doc.display.newRowColour;
    p.showGrid = static_cast<uint8_t>(Flag(doc.display.showGrid != 0));
    p.showTrigger = static_cast<uint8_t>(Flag(doc.display.showTrigger != 0));
    p.showMark = static_cast<uint8_t>(Flag(doc.display.showMark != 0));
    p.showMeasurement = static_cast<uint8_t>(Flag(doc.display.showMeasurement != 0));

    const size_t nBuses = LimitCount(st.buses, "buses", ch);
    for (size_t i = 0; i < nBuses; ++i) {
        const BusEntry& b = st.buses[i];
        NoteCutName(ch, "Bus name", b.name);
        p.buses.push_back({b.mask, b.name, b.order, b.style, static_cast<uint8_t>(b.format)});
    }
    for (int i = 0; i < kSignalCount; ++i) {
        NoteCutName(ch, "Signal name", st.signals[i].name);
        p.signalNames[i] = st.signals[i].name;
    }
    for (const DisplayItem& it : doc.rows.items) {
        if (it.kind != kItemBus) continue;  // decoder rows are not stored
        const int pos = st.FindBusIndex(it.id);
        // Drops the row of a bus that exists but lies past the saved ones. A row whose id is not
        // found at all goes on and is stored with kNoBusPosition.
        if (pos >= 0 && static_cast<size_t>(pos) >= nBuses) {
            Note(ch, "The row of bus \"" + st.buses[pos].name + "\" is not saved: its bus is not saved.");
            continue;
        }
        // Tested after the skips above, so decoder rows and dropped rows do not use up the limit.
        // The loop ends here, which gives one note however many rows are left.
        if (p.items.size() == kProjectMaxRecords) {
            Note(ch, "Only the first " + std::to_string(kProjectMaxRecords) + " bus rows are saved.");
            break;
        }
        p.items.push_back({kItemBus, pos < 0 ? kNoBusPosition : static_cast<uint8_t>(pos),
                           static_cast<uint8_t>(it.channel), it.height,
                           static_cast<uint8_t>(Flag(it.expanded != 0)), it.colour});
    }
    // The file has one rate and clock: the saved capture's own, so that it is read back
    // with the time base it was taken at.
    p.externalClock = static_cast<uint8_t>(Flag(timing.externalClock != 0));
    // Clamped while still signed: -1 cast straight to uint32_t would be stored as 4294967295.
    p.externalSource =
        static_cast<uint32_t>(std::clamp<int32_t>(timing.externalSource, 0, kExternalSourceCount - 1));
    p.rateIndex = static_cast<uint32_t>(std::clamp<int32_t>(timing.rateIndex, 0, kRateCount - 1));
    for (int l = 0; l < 2; ++l) {
        p.levelIndex[l] = h.levelIndex[l];
        p.levelVolts[l] = h.levelVolts[l];
    }
    p.runMode = static_cast<uint32_t>(h.runMode);

    const auto& marks = doc.marks.marks;
    const size_t nMarks = LimitCount(marks, "marks", ch);
    for (size_t i = 0; i < nMarks; ++i) {
        NoteCutName(ch, "Mark name", marks[i].name);
        p.marks.push_back({marks[i].position, marks[i].colour, marks[i].name});
    }
    // An end names the mark's position in the saved list; ends naming no saved mark drop it.
    auto endOf = [&](int32_t id, int32_t& out) {
        // -1 marks an end that names no mark. It is a valid value and is stored unchanged.
        if (id == -1) {
            out = -1;
            return true;
        }
        const int idx = doc.marks.FindMark(id);
        if (idx < 0 || static_cast<size_t>(idx) >= nMarks) return false;
        out = idx;
        return true;
    };
    const auto& ms = doc.marks.measurements;
    for (size_t i = 0; i < ms.size(); ++i) {
        ProjectMeasurementRecord r;
        if (!endOf(ms[i].fromMark, r.fromMark) || !endOf(ms[i].toMark, r.toMark)) {
            // The number counts the document's measurements, including ones already dropped, so
            // that it matches the list the user has.
            Note(ch, "Measurement " + std::to_string(i + 1) + " is not saved: its mark is not saved.");
            continue;
        }
        if (p.measurements.size() == kProjectMaxRecords) {
            Note(ch, "Only the first " + std::to_string(kProjectMaxRecords) + " measurements are saved.");
            break;
        }
        r.kind = ms[i].kind;
        r.signal = ms[i].signal;
        p.measurements.push_back(r);
    }
    // A local copy, so both trigger records and the combination come from the same setup.
    const TriggerSetup t = h.Trigger();
    p.triggerType = static_cast<uint8_t>(std::clamp<int32_t>(t.triggerType, 0, kTriggerTypeCount - 1));
    p.preTriggerPercent = static_cast<uint16_t>(std::clamp<int32_t>(h.preTriggerPercent, 0, 0xFFFF));
    p.combination = static_cast<uint8_t>(std::clamp<int32_t>(t.combination, 0, kCombinationCount - 1));
    p.trigger[0] = TriggerRecordOf(doc, t, kTriggerUnitA, nBuses);
    p.trigger[1] = TriggerRecordOf(doc, t, kTriggerUnitB, nBuses);
    return p;
}

// Replaces the document's state in an order that matters: buses before the rows and triggers that
// name them, rate and clock before the capture's timing, marks before measurements. It can't fail;
// values out of range are clamped and references to nothing are dropped. ReadProjectBytes holds
// the document's editMutex around the call, and another caller has to consider the same lock.
void ApplyRecordToDocument(CLADoc& doc, const ProjectRecord& p, ProjectChanges* ch) {
    HardwareSession& h = doc.hardware;
    SignalTable& st = doc.signalTable;

    const int64_t cursor =
        ClampField<int64_t>(p.cursor, 0, std::numeric_limits<int32_t>::max(), "Cursor", ch);
    doc.Capture().Edit([&](CaptureBuffer& cap) {
        cap.words = p.words;
        cap.compressed = Flag(p.compressed);
        cap.SetCursor(cursor);
    });
    // The history's captures belong to the project that was open: an older one still shown
    // would hide the loaded capture from the window, Save and the exports.
    doc.history.Clear();
    doc.display.waveBackColour = p.waveBackColour;
    doc.display.newRowColour = p.newRowColour;
    doc.display.showGrid = Flag(p.showGrid);
    doc.display.showTrigger = Flag(p.showTrigger);
    doc.display.showMark = Flag(p.showMark);
    doc.display.showMeasurement = Flag(p.showMeasurement);

    // The old buses must go first, because rows and triggers use their stored positions as indexes
    // into this list.
    st.ClearBuses();
    for (const ProjectBusRecord& b : p.buses) {
        SignalTable::AddNamedBus(
            st.buses, b.mask, ClampField<uint8_t>(b.order, 0, kBusOrderCount - 1, "Bus order", ch),
            ClampField<uint8_t>(b.style, 0, kBusStyleCount - 1, "Bus style", ch),
            ClampField<int32_t>(b.format, 0, kFormatCount - 1, "Bus number format", ch), b.name);
    }
    for (int i = 0; i < kSignalCount; ++i) st.SetSignalName(i, p.signalNames[i]);

    doc.rows.Clear();
    for (size_t i = 0; i < p.items.size(); ++i) {
        const ProjectItemRecord& it = p.items[i];
        // This test has to come before st.buses is indexed below. With 3 buses loaded, positions 0
        // to 2 pass and 3 is left out.
        if (it.busPosition >= st.buses.size()) {
            Note(ch, "Row " + std::to_string(i + 1) + " names bus position " +
                         std::to_string(it.busPosition) + ", which holds no bus; the row is left out.");
            continue;
        }
        // Only a note: the row is inserted as a bus row whatever kind was stored.
        if (it.kind != kItemBus)
            Note(ch, "Row " + std::to_string(i + 1) + " kind " + std::to_string(it.kind) +
                         " is read as a bus row.");
        doc.rows.Insert(kItemBus, st.buses[it.busPosition].id, -1,
                        ClampField<int32_t>(it.height, kDefaultRowHeight, kMaxRowHeight, "Row height", ch),
                        it.channel, it.colour, static_cast<uint8_t>(Flag(it.expanded)));
    }

    h.externalClock = Flag(p.externalClock);
    h.externalSource =
        ClampField<int32_t>(p.externalSource, 0, kExternalSourceCount - 1, "External clock source", ch);
    h.rateIndex = ClampField<int32_t>(p.rateIndex, 0, kRateCount - 1, "Sample rate index", ch);
    // A second Edit, because CurrentTiming must see the rate and clock just loaded; in the first
    // one it would have given the capture the previous project's timing.
    doc.Capture().Edit([&](CaptureBuffer& cap) { cap.timing = h.CurrentTiming(); });
    for (int l = 0; l < 2; ++l) {
        const int index = ClampField<int>(p.levelIndex[l], 0, kLevelUserIndex, "Level index", ch);
        float volts = p.levelVolts[l];
        // Not a number compares false with everything, so a range check would not catch it. The
        // user is told only when the index selects the user level; otherwise the value is replaced
        // silently.
        if (std::isnan(volts)) {
            if (index == kLevelUserIndex) Note(ch, "A level voltage is not a number; 0 V is used.");
            volts = 0.0f;
        }
        h.SetLevel(l, index, volts);
    }
    h.runMode = ClampField<int32_t>(p.runMode, 0, kRunModeCount - 1, "Run mode", ch);

    doc.marks.marks.clear();
    doc.marks.measurements.clear();
    for (const ProjectMarkRecord& m : p.marks) doc.marks.AddMark(m.position, m.colour, m.name);
    const int nMarks = static_cast<int>(p.marks.size());
    for (size_t i = 0; i < p.measurements.size(); ++i) {
        const ProjectMeasurementRecord& m = p.measurements[i];
        // With 3 marks, ends 0 to 2 and -1 are accepted, while 3 or -2 drops the measurement.
        auto valid = [&](int32_t end) { return end == -1 || (end >= 0 && end < nMarks); };
        if (!valid(m.fromMark) || !valid(m.toMark)) {
            Note(ch, "Measurement " + std::to_string(i + 1) +
                         " names a mark position that holds no mark; it is left out.");
            continue;
        }
        // The file's positions are turned back into ids, which is why the marks are added before
        // this loop.
        doc.marks.AddMeasurement(
            doc.marks.MarkIdAt(m.fromMark), doc.marks.MarkIdAt(m.toMark),
            ClampField<int32_t>(m.kind, 0, kMeasurementKindCount - 1, "Measurement kind", ch),
            ClampField<int32_t>(m.signal, 0, kSignalCount - 1, "Measurement signal", ch));
    }

    h.preTriggerPercent =
        ClampField<int32_t>(p.preTriggerPercent, kMinPreTrigger, kMaxPreTrigger, "Pre-trigger", ch);
    // The whole trigger setup in one step, its buses resolved from the loaded list.
    h.EditTrigger([&](TriggerSetup& t) {
        t.combination =
            ClampField<int32_t>(p.combination, 0, kCombinationCount - 1, "Trigger combination", ch);
        t.triggerType = ClampField<int32_t>(p.triggerType, 0, kTriggerTypeCount - 1, "Trigger type", ch);
        // Busy positions become ids here, and the resolving calls below then work on those ids, so
        // they have to stay last.
        ApplyTriggerRecord(doc, t, p.trigger[0], kTriggerUnitA, ch);
        ApplyTriggerRecord(doc, t, p.trigger[1], kTriggerUnitB, ch);
        ResolveTriggerBuses(t, st, kTriggerUnitA);
        ResolveTriggerBuses(t, st, kTriggerUnitB);
    });
}

// Builds the full record, because limits and dropped rows or measurements change the counts the
// length depends on. No change list is passed, so nothing is noted.
uint32_t ProjectFileLength(CLADoc& doc) {
    const ProjectRecord p = RecordFromDocument(doc);
    return ProjectLengthFor(p.buses.size(), p.items.size(), p.marks.size(), p.measurements.size());
}

bool WriteProject(CLADoc& doc, const std::string& path, std::string* message, ProjectChanges* changes) {
    doc.projectPath = path;
    ProjectChanges local;
    // The prompt below needs the notes even when the caller wants none. A caller's list should be
    // empty on entry, since lines already in it would be shown as changes of this save.
    ProjectChanges* ch = changes ? changes : &local;
    // The complete file is built in memory before the disk is touched.
    const std::vector<uint8_t> bytes = EncodeProjectRecord(RecordFromDocument(doc, ch));
    std::string error;
    if (!WriteFileAtomically(path, bytes, error)) {
        Report(doc, doc.Text(kTextCouldNotSave) + " " + Clipped(std::move(error)), message);
        return false;
    }
    // From here on the project itself is saved. A side file that can't be written is reported, and
    // its text reaches message, but the result is still true.
    doc.savedPath = path;
    if (!WriteSigrokSideFile(path, doc.decoders.sigrok, error))
        Report(doc, doc.Text(kTextCouldNotSave) + " " + Clipped(SigrokSideFilePath(path) + ": " + error),
               message);
    if (!ch->empty() && doc.prompts) {
        std::string text = "The project was saved with these changes:";
        for (const std::string& line : *ch) text += "\n" + line;
        doc.prompts->ShowMessage(text);
    }
    return true;
}

bool ReadProjectBytes(CLADoc& doc, const uint8_t* data, size_t size, std::string* message,
                      ProjectChanges* changes) {
    // Decoding fills a separate record, so bytes that are turned down leave the document as it
    // was.
    ProjectRecord record;
    if (DecodeProjectRecord(data, size, record) != ProjectDecodeError::kNone) {
        if (message) *message = doc.Text(kTextInvalidFile);
        return false;
    }
    // The export after a capture reads the signals and rows on the acquisition thread.
    std::lock_guard lock(doc.editMutex);
    // The lock lasts until the return, so that the other thread can't see new buses with old rows.
    ApplyRecordToDocument(doc, record, changes);
    return true;
}

bool ReadProject(CLADoc& doc, const std::string& path, std::string* message, ProjectChanges* changes) {
    doc.projectPath = path;
    if (!HasProjectExtension(path)) {
        Report(doc, doc.Text(kTextNotAProject), message);
        return false;
    }
    // A pipe or device would block or never end: only regular files are read.
    std::string why;
    std::FILE* f = shell::OpenRegularStream(path, why);
    if (!f) {
        Report(doc, doc.Text(kTextCouldNotOpen) + " " + why, message);
        return false;
    }
    // No valid file is longer than the layout allows, so read at most one byte more.
    std::vector<uint8_t> bytes(kProjectMaxLength + 1);
    // Cleared so that a value left by an earlier call is not taken for the cause of a read error.
    errno = 0;
    // A file that is too long gives kProjectMaxLength + 1 bytes here and is then refused by the
    // decoder, through its length field or its leftover bytes.
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    // Taken before fclose, which may change errno. If the stream failed without setting errno, EIO
    // stands in, so that the failure is not lost as 0.
    const int readErr = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    if (readErr) {
        Report(doc, WithDescription(doc, kTextCouldNotOpen, readErr), message);
        return false;
    }
    std::string text;
    // The text goes to a local string first, so that it can be shown even when the caller passed
    // no message.
    if (!ReadProjectBytes(doc, bytes.data(), n, &text, changes)) {
        Report(doc, text, message);
        return false;
    }
    doc.savedPath = path;
    // The text only: the library is opened when the window sets the rows up.
    doc.decoders.sigrok = ReadSigrokSideFile(path);
    return true;
}
