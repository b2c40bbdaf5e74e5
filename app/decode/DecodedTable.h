// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data table: every box of the decoded rows shown, in time order, with the
// decoder, channel and role that the table lists beside its text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decode/DecodedSearch.h"

class CaptureBuffer;
class DecoderSet;
class DecodedResults;
class DisplayList;

enum class DecodedRole : uint8_t { kNone, kAddress, kData };

struct DecodedTableRow {
    int decoder = 0;  // DecoderKind
    int channel = 0;  // SPI: 0 MOSI, 1 MISO
    int64_t firstSample = 0;
    int64_t endSample = 0;  // one past the box's last sample
    std::string text;
    DecodedRole role = DecodedRole::kNone;  // I2C: the byte after a START is the address
    std::string rowName;                    // a sigrok row's "decoder: row" name
};

// The boxes of the display list's decoded rows, ordered by first sample (rows in display
// order among equals). Compressed captures: the decoders' pair indexes become the pairs'
// first samples.
std::vector<DecodedTableRow> BuildDecodedTable(const CaptureBuffer& capture, const DecoderSet& decoders,
                                               const DisplayList& rows, DecodedResults& results,
                                               double samplePeriod);

// Column texts: "T+12.34us" from the trigger (sample numbers with an external clock, a period
// of 0), the decoder's name, "MOSI"/"MISO" for SPI, "address"/"data" for I2C.
std::string DecodedTimeText(const DecodedTableRow& row, int64_t triggerSample, double samplePeriod);
std::string DecodedDecoderText(const DecodedTableRow& row, const DecoderSet& decoders);
std::string DecodedChannelText(const DecodedTableRow& row);
std::string DecodedRoleText(const DecodedTableRow& row);

// Indexes of the rows whose text matches; the next hit after `from` (wrapping), or -1.
std::vector<int> FilterDecodedTable(const std::vector<DecodedTableRow>& table, const DecodedQuery& query);
int NextDecodedHit(const std::vector<int>& hits, int from);

// The table as CSV lines (CR LF), the columns of korvix-cli decode --format csv:
// "time,decoder,channel,first,end,text,role".
std::string DecodedTableCsv(const std::vector<DecodedTableRow>& table, const DecoderSet& decoders,
                            int64_t triggerSample, double samplePeriod);
