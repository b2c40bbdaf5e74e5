// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV/TXT sample table of a capture.
#include "document/ExportSamples.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "base/SignalTable.h"
#include "language/LanguageTable.h"

namespace {

constexpr const char* kHeaderLine = "Sample Period,Trigger Sample,CompressData\r\n";
constexpr const char* kFirstColumn = "Sample Number";
constexpr const char* kLineEnd = "\r\n";
constexpr int kSaveFailedTextId = 10508;
constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kMaxDecimalDigits = 20;

// Collects output and hands it to the sink in whole blocks: a line that does not fit is
// split across two, so every write but the last is exactly one block.
class BlockWriter {
  public:
    BlockWriter(ExportSink& s, std::uint64_t total, ExportProgress* p) : sink(s), size(total), progress(p) {
        buffer.resize(kBufferBytes);
    }
    ~BlockWriter() { Flush(); }

    // Once stopped, the rest is dropped: a stop in the middle of a long write leaves the
    // buffer full, and going on would wait for room that never comes.
    void Write(const char* data, std::size_t n) {
        while (!stopped) {
            const std::size_t room = kBufferBytes - used;
            if (n < room) {
                std::memcpy(buffer.data() + used, data, n);
                used += n;
                return;
            }
            std::memcpy(buffer.data() + used, data, room);
            used = kBufferBytes;
            Flush();
            data += room;
            n -= room;
        }
    }
    void Write(const std::string& s) { Write(s.data(), s.size()); }
    void Flush() {
        if (!used || stopped) return;
        sink.Write(buffer.data(), used);
        written += used;
        used = 0;
        if (sink.Failed() || (progress && !progress->Report(written, size))) stopped = true;
    }
    // The sink failed or the export was cancelled: nothing more is written.
    bool Stopped() const { return stopped; }

  private:
    ExportSink& sink;
    std::vector<char> buffer;
    std::size_t used = 0;
    std::uint64_t written = 0;
    std::uint64_t size;
    ExportProgress* progress;
    bool stopped = false;
};

// Decimal digits of every number in first ... end - 1.
std::uint64_t DigitsBetween(std::uint64_t first, std::uint64_t end) {
    std::uint64_t digits = 0;
    std::uint64_t high = 10;  // the first number with one digit more than `width`
    for (std::uint64_t width = 1; first < end; ++width) {
        if (first < high) {
            const std::uint64_t stop = std::min(end, high);
            digits += (stop - first) * width;
            first = stop;
        }
        high = high > UINT64_MAX / 10 ? UINT64_MAX : high * 10;
    }
    return digits;
}

void AppendDecimal(std::string& out, int64_t v) {
    char digits[kMaxDecimalDigits + 1];
    const bool negative = v < 0;
    uint64_t u = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) out += '-';
    while (n) out += digits[--n];
}

// Upper-case hexadecimal without leading zeros at p; returns the end.
char* WriteHex(char* p, uint64_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char digits[16];
    int n = 0;
    do {
        digits[n++] = kDigits[v & 0xF];
        v >>= 4;
    } while (v);
    while (n) *p++ = digits[--n];
    return p;
}

// UTF-8 to one byte per character (Latin-1); what a byte cannot hold becomes '?'.
void AppendName(std::string& out, const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        uint32_t c = lead;
        std::size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0)
            length = 2, c = lead & 0x1F;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3, c = lead & 0x0F;
        else if (lead >= 0xF0 && lead < 0xF8)
            length = 4, c = lead & 0x07;
        else if (lead >= 0x80)
            c = '?';  // a stray continuation byte
        if (i + length > utf8.size()) length = 1, c = '?';
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) {
                length = k;
                c = '?';
                break;
            }
            c = (c << 6) | (b & 0x3F);
        }
        i += length;
        out += c < 0x20 || c == 0x7F || c > 0xFF ? '?' : static_cast<char>(c);
    }
}

struct ExportedBus {
    uint64_t mask = 0;
    int order = 0;
    std::vector<int> members;  // ascending signal index
};

std::vector<ExportedBus> CollectBuses(const SignalTable& signals, const DisplayList& rows,
                                      std::string& columns) {
    std::vector<ExportedBus> buses;
    for (const DisplayItem& item : rows.items) {
        if (item.kind != kItemBus) continue;
        const BusEntry* bus = signals.FindBus(item.id);
        if (!bus) continue;
        ExportedBus b{bus->mask, bus->order, {}};
        columns += ',';
        AppendName(columns, bus->name);
        for (int s = 0; s < kSignalCount; ++s)
            if (SignalTable::TestMaskBit(bus->mask, s)) {
                b.members.push_back(s);
                columns += ',';
                AppendName(columns, signals.GetSignalName(s));
            }
        buses.push_back(std::move(b));
    }
    return buses;
}

// The sample number as decimal text, counted up in place.
class DecimalCounter {
  public:
    explicit DecimalCounter(int64_t start) {
        std::string s;
        AppendDecimal(s, start);
        first = kWidth - static_cast<int>(s.size());
        std::memcpy(text + first, s.data(), s.size());
    }
    const char* Data() const { return text + first; }
    std::size_t Size() const { return static_cast<std::size_t>(kWidth - first); }
    void Increment() {
        int i = kWidth - 1;
        while (i >= first && text[i] == '9') text[i--] = '0';
        if (i >= first) {
            ++text[i];
        } else {
            text[--first] = '1';
        }
    }

  private:
    static constexpr int kWidth = kMaxDecimalDigits;
    char text[kWidth];
    int first = kWidth;
};

// The three lines before the samples and the buses whose columns follow.
struct TableHead {
    std::string lines;
    std::vector<ExportedBus> buses;
    std::size_t longestValues = 0;  // the longest value part of a sample line
};

TableHead MakeHead(const CaptureBuffer& capture, const SignalTable& signals, const DisplayList& rows,
                   const std::string& rateName) {
    TableHead head;
    head.lines = kHeaderLine;
    AppendName(head.lines, rateName);
    head.lines += ',';
    AppendDecimal(head.lines, capture.triggerSample);
    head.lines += capture.compressed ? ",True" : ",False";
    head.lines += kLineEnd;
    head.lines += kFirstColumn;
    head.buses = CollectBuses(signals, rows, head.lines);
    head.lines += kLineEnd;
    // ",0x" and 16 digits per bus, ",0" or ",1" per member, the line end.
    head.longestValues = std::strlen(kLineEnd);
    for (const ExportedBus& bus : head.buses) head.longestValues += 3 + 16 + 2 * bus.members.size();
    return head;
}

// The value part of the sample lines of a word, from the first ',' to the line end, at
// out; returns its length.
std::size_t FormatValues(const std::vector<ExportedBus>& buses, uint64_t word, char* out) {
    char* p = out;
    for (const ExportedBus& bus : buses) {
        *p++ = ',';
        *p++ = '0';
        *p++ = 'x';
        // The bus value packs the member levels without gaps (BusValue's rule): the lowest
        // signal index is bit 0 for LSB on top, the highest bit for MSB on top.
        uint64_t value = 0;
        char* levels = p + 16;  // the levels are written after the widest value
        const std::size_t count = bus.members.size();
        for (std::size_t i = 0; i < count; ++i) {
            const uint64_t bit = (word >> bus.members[i]) & 1u;
            value |= bit << (bus.order == kMsbOnTop ? count - 1 - i : i);
            levels[2 * i] = ',';
            levels[2 * i + 1] = static_cast<char>('0' + bit);
        }
        char* end = WriteHex(p, value);
        std::memmove(end, levels, 2 * count);
        p = end + 2 * count;
    }
    *p++ = '\r';
    *p++ = '\n';
    return static_cast<std::size_t>(p - out);
}

}  // namespace

std::uint64_t SampleTableSize(const CaptureBuffer& capture, const SignalTable& signals,
                              const DisplayList& rows, const std::string& rateName) {
    const TableHead head = MakeHead(capture, signals, rows, rateName);
    std::uint64_t size = head.lines.size();
    if (capture.SampleCount() <= 0) return size;
    std::vector<char> values(head.longestValues);
    std::uint64_t samples = 0;
    for (int k = 0; k < capture.RunCount(); ++k) {
        const CaptureRun run = capture.RunAt(k);
        const std::uint64_t length = static_cast<std::uint64_t>(run.length);
        size += length * FormatValues(head.buses, capture.Word(run.position), values.data());
        samples += length;
    }
    return size + DigitsBetween(0, samples);
}

std::uint64_t SampleTableSize(const SampleTableSource& source) {
    if (!source.signals || !source.rows) return 0;
    return SampleTableSize(source.capture, *source.signals, *source.rows, source.rateName);
}

void WriteSampleTable(ExportSink& sink, const CaptureBuffer& capture, const SignalTable& signals,
                      const DisplayList& rows, const std::string& rateName, ExportProgress* progress) {
    const std::uint64_t total = progress ? SampleTableSize(capture, signals, rows, rateName) : 0;
    BlockWriter out(sink, total, progress);
    const TableHead head = MakeHead(capture, signals, rows, rateName);
    out.Write(head.lines);
    if (capture.SampleCount() <= 0) return;
    std::vector<char> values(head.longestValues);
    DecimalCounter sample(0);
    for (int k = 0; k < capture.RunCount() && !out.Stopped(); ++k) {
        const CaptureRun run = capture.RunAt(k);
        const std::size_t size = FormatValues(head.buses, capture.Word(run.position), values.data());
        for (int64_t n = 0; n < run.length; ++n) {
            out.Write(sample.Data(), sample.Size());
            out.Write(values.data(), size);
            sample.Increment();
            if (out.Stopped()) return;
        }
    }
}

bool ExportSamples(const std::string& path, const SampleTableSource& source, std::string& error,
                   ExportProgress* progress) {
    if (!source.signals || !source.rows) {
        error = std::strerror(EINVAL);
        return false;
    }
    ExportFile file(path);
    if (!file.Open(error)) return false;
    const std::uint64_t size =
        SampleTableSize(source.capture, *source.signals, *source.rows, source.rateName);
    if (!file.CheckRoom(size, error)) return false;
    WriteSampleTable(file, source.capture, *source.signals, *source.rows, source.rateName, progress);
    if (progress && progress->Cancelled()) {
        error = std::strerror(ECANCELED);
        return false;
    }
    return file.Commit(error);
}

std::string SaveFailedMessage(const shell::LanguageTable& languages, const std::string& reason) {
    return languages.GetText(kSaveFailedTextId) + " " + reason;
}
