// SPDX-License-Identifier: GPL-3.0-or-later
// The project file's fields exactly as stored, and their byte encoding (little-endian).
#include "document/ProjectRecord.h"

#include <bit>
#include <cstring>

#include "document/NameField.h"

namespace {

// Turns a ProjectRecord into the bytes of a project file and back. Encoding works out the total
// length from the list sizes and then appends the fields in file order; decoding checks the length
// field against the real size and reads the same order. Lists are stored as a count byte followed
// by fixed-size records. There are no tags between fields, so the write and read sequences must
// match step by step. Range checks on the values are left to the code that applies the record.
constexpr size_t kLengthOffset = 4;

// Appends values to a growing buffer. Signed numbers and floats go out as the unsigned value with
// the same bits, so negative numbers and even NaN come back unchanged.
class ByteWriter {
  public:
    explicit ByteWriter(size_t reserve) { bytes.reserve(reserve); }
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Le(v, 2); }
    void U32(uint32_t v) { Le(v, 4); }
    void U64(uint64_t v) { Le(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    // Always adds kNameFieldBytes, however long the text is, which keeps the record sizes fixed.
    // The counter goes up by one when the name had to be cut.
    void Name(const std::string& s, int& cut) {
        uint8_t field[kNameFieldBytes];
        if (EncodeNameField(s, field)) ++cut;
        bytes.insert(bytes.end(), field, field + kNameFieldBytes);
    }
    std::vector<uint8_t> bytes;

  private:
    // Shifting gives the same bytes on any host: 0x1234 with n = 2 is stored as 34 12.
    void Le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// Reads forward; every read past the end sets `failed` and yields 0.
class ByteReader {
  public:
    ByteReader(const uint8_t* d, size_t n) : data_(d), size_(n) {}
    // pos_ never exceeds size_, so the subtraction can't wrap, whereas pos_ + n could. Once a read
    // has failed this stays false, so later reads yield 0 as well.
    bool Has(size_t n) const { return !failed && size_ - pos_ >= n; }
    uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
    uint64_t U64() { return Le(8); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int64_t I64() { return static_cast<int64_t>(U64()); }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Name() {
        if (!Has(kNameFieldBytes)) {
            failed = true;
            return {};
        }
        std::string s = DecodeNameField(data_ + pos_);
        pos_ += kNameFieldBytes;
        return s;
    }
    size_t Remaining() const { return size_ - pos_; }
    // Sticky: nothing resets it, so a long run of reads can be checked once at its end.
    bool failed = false;

  private:
    // Moves on only when all n bytes are there; a short read consumes nothing.
    uint64_t Le(int n) {
        if (!Has(static_cast<size_t>(n))) {
            failed = true;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<size_t>(n);
        return v;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The field order is the file format. ReadTrigger has to follow it exactly, widths included.
void WriteTrigger(ByteWriter& w, const ProjectTriggerRecord& t) {
    w.U8(t.edgeEnable);
    w.U8(t.edgeSignal);
    w.U8(t.edgeType);
    w.U8(t.dataEnable);
    w.U8(t.dataBusPosition);
    w.U64(t.dataMax);
    w.U64(t.dataMin);
    w.U8(t.dataCompare);
    w.U8(t.durationEnable);
    w.I64(t.durationLimitMax);
    w.I64(t.durationLimitMin);
    w.U8(t.durationCompare);
    w.U8(t.relativeEnable);
    w.U8(t.relativeBusPosition);
    w.U64(t.relativeValue);
    w.U8(t.relativePosition);
}

void ReadTrigger(ByteReader& r, ProjectTriggerRecord& t) {
    t.edgeEnable = r.U8();
    t.edgeSignal = r.U8();
    t.edgeType = r.U8();
    t.dataEnable = r.U8();
    t.dataBusPosition = r.U8();
    t.dataMax = r.U64();
    t.dataMin = r.U64();
    t.dataCompare = r.U8();
    t.durationEnable = r.U8();
    t.durationLimitMax = r.I64();
    t.durationLimitMin = r.I64();
    t.durationCompare = r.U8();
    t.relativeEnable = r.U8();
    t.relativeBusPosition = r.U8();
    t.relativeValue = r.U64();
    t.relativePosition = r.U8();
}

// Reads a count byte and checks that its records fit in what is left.
bool ReadCount(ByteReader& r, size_t recordBytes, size_t& count) {
    // Dividing rounds down to whole records: 100 bytes left with 31-byte records allow a count of
    // 3 and refuse 4. Checking first keeps a bad count from producing a list of empty records.
    count = r.U8();
    return !r.failed && r.Remaining() / recordBytes >= count;
}

}  // namespace

// The lists must hold no more entries than a count byte can express: 256 buses would be written as
// count 0 with their records still following. RecordFromDocument keeps to kProjectMaxRecords.
std::vector<uint8_t> EncodeProjectRecord(const ProjectRecord& p, int* namesCut) {
    int cut = 0;
    // Computed from the lists; the record's own length field is not consulted.
    const uint32_t length =
        ProjectLengthFor(p.buses.size(), p.items.size(), p.marks.size(), p.measurements.size());
    ByteWriter w(length);
    w.U32(p.magic);
    w.U32(length);
    for (uint64_t word : p.words) w.U64(word);
    w.U32(p.waveBackColour);
    w.U32(p.newRowColour);
    w.U8(p.showGrid);
    w.U8(p.showTrigger);
    w.U8(p.showMark);
    w.U8(p.showMeasurement);
    w.I32(p.cursor);
    w.U8(p.compressed);
    w.U8(static_cast<uint8_t>(p.buses.size()));
    for (const ProjectBusRecord& b : p.buses) {
        w.U64(b.mask);
        w.Name(b.name, cut);
        w.U8(b.order);
        w.U8(b.style);
        w.U8(b.format);
    }
    for (const std::string& n : p.signalNames) w.Name(n, cut);
    w.U8(static_cast<uint8_t>(p.items.size()));
    for (const ProjectItemRecord& it : p.items) {
        w.U8(it.kind);
        w.U8(it.busPosition);
        w.U8(it.channel);
        w.I32(it.height);
        w.U8(it.expanded);
        w.U32(it.colour);
    }
    w.U8(p.externalClock);
    w.U32(p.externalSource);
    w.U32(p.rateIndex);
    for (int l = 0; l < 2; ++l) {
        w.I32(p.levelIndex[l]);
        w.F32(p.levelVolts[l]);
    }
    w.U32(p.runMode);
    w.U8(static_cast<uint8_t>(p.marks.size()));
    for (const ProjectMarkRecord& m : p.marks) {
        w.I32(m.position);
        w.U32(m.colour);
        w.Name(m.name, cut);
    }
    w.U8(static_cast<uint8_t>(p.measurements.size()));
    for (const ProjectMeasurementRecord& m : p.measurements) {
        w.I32(m.fromMark);
        w.I32(m.toMark);
        w.I32(m.kind);
        w.I32(m.signal);
    }
    w.U8(p.triggerType);
    w.U16(p.preTriggerPercent);
    w.U8(p.combination);
    WriteTrigger(w, p.trigger[0]);
    WriteTrigger(w, p.trigger[1]);
    if (namesCut) *namesCut = cut;
    // A member of a local is not moved by itself on return, so without std::move the buffer would
    // be copied.
    return std::move(w.bytes);
}

// The record is filled as reading goes on, so after any result but kNone it may be half new and
// must be discarded.
ProjectDecodeError DecodeProjectRecord(const uint8_t* data, size_t size, ProjectRecord& p) {
    // Both the magic and the length field have to be present before they are read.
    if (size < kLengthOffset + 4) return ProjectDecodeError::kLengthMismatch;
    ByteReader r(data, size);
    p.magic = r.U32();
    p.length = r.U32();
    if (p.length != size) return ProjectDecodeError::kLengthMismatch;
    // The 8 bytes already read are taken off the fixed part. A file too short for even its empty
    // lists ends here.
    if (!r.Has(kProjectFixedBytes - 8)) return ProjectDecodeError::kCountsMismatch;
    for (uint64_t& word : p.words) word = r.U64();
    p.waveBackColour = r.U32();
    p.newRowColour = r.U32();
    p.showGrid = r.U8();
    p.showTrigger = r.U8();
    p.showMark = r.U8();
    p.showMeasurement = r.U8();
    p.cursor = r.I32();
    p.compressed = r.U8();
    size_t n = 0;
    if (!ReadCount(r, kProjectBusRecordBytes, n)) return ProjectDecodeError::kCountsMismatch;
    // Assigning replaces whatever the record held before, so a record can be used again.
    p.buses.assign(n, {});
    for (ProjectBusRecord& b : p.buses) {
        b.mask = r.U64();
        b.name = r.Name();
        b.order = r.U8();
        b.style = r.U8();
        b.format = r.U8();
    }
    // Not checked on the spot: if the bus records used up the bytes, the reader's failed flag is
    // set and the next ReadCount refuses.
    for (std::string& s : p.signalNames) s = r.Name();
    if (!ReadCount(r, kProjectItemRecordBytes, n)) return ProjectDecodeError::kCountsMismatch;
    p.items.assign(n, {});
    for (ProjectItemRecord& it : p.items) {
        it.kind = r.U8();
        it.busPosition = r.U8();
        it.channel = r.U8();
        it.height = r.I32();
        it.expanded = r.U8();
        it.colour = r.U32();
    }
    p.externalClock = r.U8();
    p.externalSource = r.U32();
    p.rateIndex = r.U32();
    for (int l = 0; l < 2; ++l) {
        p.levelIndex[l] = r.I32();
        p.levelVolts[l] = r.F32();
    }
    p.runMode = r.U32();
    if (!ReadCount(r, kProjectMarkRecordBytes, n)) return ProjectDecodeError::kCountsMismatch;
    p.marks.assign(n, {});
    for (ProjectMarkRecord& m : p.marks) {
        m.position = r.I32();
        m.colour = r.U32();
        m.name = r.Name();
    }
    if (!ReadCount(r, kProjectMeasurementRecordBytes, n)) return ProjectDecodeError::kCountsMismatch;
    p.measurements.assign(n, {});
    for (ProjectMeasurementRecord& m : p.measurements) {
        m.fromMark = r.I32();
        m.toMark = r.I32();
        m.kind = r.I32();
        m.signal = r.I32();
    }
    p.triggerType = r.U8();
    p.preTriggerPercent = r.U16();
    p.combination = r.U8();
    ReadTrigger(r, p.trigger[0]);
    ReadTrigger(r, p.trigger[1]);
    // Catches reads past the end since the last count, and also bytes left over, as when a count
    // is smaller than the number of records stored.
    if (r.failed || r.Remaining() != 0) return ProjectDecodeError::kCountsMismatch;
    return ProjectDecodeError::kNone;
}
