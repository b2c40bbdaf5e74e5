// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data table built from the kept decoded rows.
#include "decode/DecodedTable.h"

#include <algorithm>

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "decode/DecodedResults.h"
#include "decode/DecoderSet.h"
#include "decode/MeasurementFormat.h"

namespace {

// Flattens the boxes of the shown decoder rows into one list in time order, then turns its rows
// into column texts, search hits and CSV. BuildDecodedTable fixes the order, and the hits from
// FilterDecodedTable are indexes into that order, so they hold only for the table they were
// computed from. NextDecodedHit steps through them. The CSV writer uses the same text functions
// that give the separate columns.
constexpr const char* kStartText = "S";
constexpr const char* kRepeatedStartText = "Sr";
constexpr const char* kSpiChannelNames[] = {"MOSI", "MISO"};
constexpr const char* kSpiName = "SPI";  // its two rows carry the channel names

// Every I2C box but the conditions and bits is a byte, in whichever format it is written.
bool IsI2CByte(const std::string& text) {
    // These must stay equal to the texts the I2C walk emits. A condition or bit text absent from
    // this list would count as a byte and take the address role.
    static const char* const kNotBytes[] = {"S", "Sr", "P", "ACK", "NACK", "Read", "Write"};
    for (const char* t : kNotBytes)
        if (text == t) return false;
    return !text.empty();
}

// In a compressed capture an entry is a pair of two words, so entry 5 begins at word position 10,
// which is then mapped to its sample. A plain capture's entry already is the sample index.
int64_t EntrySample(const CaptureBuffer& capture, int64_t entry) {
    if (!capture.compressed) return entry;
    return capture.SampleAtPosition(2 * entry);
}

// Quotes a field only if it holds a comma, quote or line break, and doubles inner quotes: a"b
// becomes "a""b".
std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

}  // namespace

std::vector<DecodedTableRow> BuildDecodedTable(const CaptureBuffer& capture, const DecoderSet& decoders,
                                               const DisplayList& rows, DecodedResults& results,
                                               double samplePeriod) {
    std::vector<DecodedTableRow> table;
    for (const DisplayItem& item : rows.items) {
        if (item.kind != kItemDecoder) continue;
        const AnnotationList& items = results.Row(capture, decoders, item.id, item.channel, samplePeriod);
        // Starts afresh for each display row, so a START at the end of one row can't mark a byte
        // in the next.
        bool afterStart = false;
        for (const DecoderAnnotation& a : items) {
            if (a.kind != AnnotationKind::Box) continue;
            DecodedTableRow r;
            r.decoder = item.id;
            r.channel = item.id == kDecoderSPI || item.id == kDecoderSigrok ? item.channel : 0;
            if (item.id == kDecoderSigrok) r.rowName = results.SigrokRowName(item.channel);
            r.firstSample = EntrySample(capture, a.firstEntry);
            r.endSample = EntrySample(capture, a.endEntry);
            r.text = a.text;
            if (item.id == kDecoderI2C) {
                if (a.text == kStartText || a.text == kRepeatedStartText) {
                    afterStart = true;
                } else if (IsI2CByte(a.text)) {
                    // For the boxes S, 0x50, Write, ACK, 0x4B the flag set by S makes 0x50 the
                    // address and is then cleared, so 0x4B is data. Write and ACK keep the role
                    // kNone and leave the flag alone.
                    r.role = afterStart ? DecodedRole::kAddress : DecodedRole::kData;
                    afterStart = false;
                }
            }
            table.push_back(std::move(r));
        }
    }
    // The rows were appended one display row after another; a stable sort keeps that order for
    // boxes starting at the same sample.
    std::stable_sort(table.begin(), table.end(), [](const DecodedTableRow& a, const DecodedTableRow& b) {
        return a.firstSample < b.firstSample;
    });
    return table;
}

std::string DecodedTimeText(const DecodedTableRow& row, int64_t triggerSample, double samplePeriod) {
    if (samplePeriod <= 0.0) return std::to_string(row.firstSample);
    return "T" + FormatTime(static_cast<double>(row.firstSample - triggerSample) * samplePeriod);
}

std::string DecodedDecoderText(const DecodedTableRow& row, const DecoderSet& decoders) {
    switch (row.decoder) {
        case kDecoderI2C:
            return decoders.i2c.name;
        case kDecoderRS232:
            return decoders.rs232.name;
        case kDecoderSPI:
            return kSpiName;
        case kDecoderSigrok:
            return row.rowName;
        default:
            return {};
    }
}

std::string DecodedChannelText(const DecodedTableRow& row) {
    // The range check also guards the index into the two-element name array below.
    if (row.decoder != kDecoderSPI || row.channel < 0 || row.channel > 1) return {};
    return kSpiChannelNames[row.channel];
}

std::string DecodedRoleText(const DecodedTableRow& row) {
    switch (row.role) {
        case DecodedRole::kAddress:
            return "address";
        case DecodedRole::kData:
            return "data";
        default:
            return {};
    }
}

std::vector<int> FilterDecodedTable(const std::vector<DecodedTableRow>& table, const DecodedQuery& query) {
    std::vector<int> hits;
    // Sigrok texts need their own matcher, since they carry hexadecimal without a prefix. Other
    // rows are wrapped in a temporary annotation of kind Box, because AnnotationMatches rejects
    // idle items; its entries 0 and 1 play no part in the match.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].decoder == kDecoderSigrok
                ? SigrokAnnotationMatches(table[i].text, query)
                : AnnotationMatches({0, 1, table[i].text, AnnotationKind::Box}, query))
            hits.push_back(static_cast<int>(i));
    return hits;
}

int NextDecodedHit(const std::vector<int>& hits, int from) {
    if (hits.empty()) return -1;
    // Needs hits in ascending order, as FilterDecodedTable returns them. With hits 2, 5, 9, from 5
    // gives 9, from 9 wraps to 2, and from -1 gives 2.
    const auto it = std::upper_bound(hits.begin(), hits.end(), from);
    return it == hits.end() ? hits.front() : *it;
}

std::string DecodedTableCsv(const std::vector<DecodedTableRow>& table, const DecoderSet& decoders,
                            int64_t triggerSample, double samplePeriod) {
    std::string csv = "time,decoder,channel,first,end,text,role\r\n";
    for (const DecodedTableRow& r : table) {
        // Channel and role come from fixed words without special characters, so they skip
        // CsvField.
        csv += CsvField(DecodedTimeText(r, triggerSample, samplePeriod)) + "," +
               CsvField(DecodedDecoderText(r, decoders)) + "," + DecodedChannelText(r) + "," +
               std::to_string(r.firstSample) + "," + std::to_string(r.endSample) + "," + CsvField(r.text) +
               "," + DecodedRoleText(r) + "\r\n";
    }
    return csv;
}
