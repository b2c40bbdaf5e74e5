// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded rows kept with the capture they were decoded from.
#include "decode/DecodedResults.h"

#include <bit>

#include "base/DisplayList.h"
#include "decode/DecoderSet.h"
#include "decode/I2CDecode.h"
#include "decode/RS232Decode.h"
#include "decode/SPIDecode.h"

namespace {

// Decodes the built-in decoders' rows on demand and caches each list under a key of the settings
// that shape it. Row first brings the stored capture up to date, which invalidates the rows when
// the samples differ, then compares keys and decodes on a mismatch. Kept makes the same checks but
// changes nothing, and answers null where Row would decode. Sigrok rows bypass this cache: their
// lists are handed in and shown only for the capture stored with them.
constexpr int kRowI2C = 0;
constexpr int kRowRS232 = 1;
constexpr int kRowSPI = 2;  // then 3 for the second channel

int RowIndex(int kind, int channel) {
    switch (kind) {
        case kDecoderI2C:
            return kRowI2C;
        case kDecoderRS232:
            return kRowRS232;
        case kDecoderSPI:
            return channel >= 0 && channel < kSpiChannels ? kRowSPI + channel : -1;
        default:
            return -1;
    }
}

}  // namespace

AnnotationList DecodeRowItems(const CaptureBuffer& capture, const DecoderSet& decoders, int kind, int channel,
                              double samplePeriod) {
    // Past this check an SPI channel is 0 or 1 and kind is one of the three built-in decoders, so
    // the last return can only be SPI.
    if (RowIndex(kind, channel) < 0) return {};
    if (kind == kDecoderI2C) return DecodeI2CAnnotations(capture, decoders.i2c);
    if (kind == kDecoderRS232) return DecodeRS232Annotations(capture, decoders.rs232, samplePeriod);
    return DecodeSPIAnnotations(capture, decoders.spi, channel);
}

bool DecodedResults::Follows(const CaptureBuffer& capture) const {
    // The words are compared by content, so a capture object refilled with other samples is
    // noticed. followed_ keeps the zeroed initial words from matching an all-zero capture.
    return followed_ && compressed_ == capture.compressed && words_ == capture.words;
}

void DecodedResults::Follow(const CaptureBuffer& capture) {
    if (Follows(capture)) return;
    words_ = capture.words;
    compressed_ = capture.compressed;
    followed_ = true;
    for (auto& row : rows_) row.valid = false;
}

std::string DecodedResults::SigrokRowName(int channel) const {
    if (channel < 0 || static_cast<std::size_t>(channel) >= sigrok_.size()) return {};
    return sigrok_[static_cast<std::size_t>(channel)].name;
}

const AnnotationList& DecodedResults::SigrokItems(const CaptureBuffer& capture, int channel) const {
    if (channel < 0 || static_cast<std::size_t>(channel) >= sigrok_.size() || !sigrokDecoded_ ||
        sigrokCompressed_ != capture.compressed || sigrokWords_ != capture.words)
        return none_;
    return sigrok_[static_cast<std::size_t>(channel)].items;
}

DecodedResults::RowKey DecodedResults::KeyOf(const DecoderSet& decoders, int kind, int channel,
                                             double samplePeriod) {
    RowKey key;
    if (kind == kDecoderI2C) {
        const CI2CDecoder& s = decoders.i2c;
        key.fields = {s.sclSignal, s.sdaSignal, s.format};
    } else if (kind == kDecoderRS232) {
        const CRS232Decoder& s = decoders.rs232;
        // Looked-up values are stored, not indexes, so two out-of-range indexes share a key.
        key.fields = {s.signal, s.Baud(), s.DataBits(), s.parity, s.StopBits(), s.msbFirst};
        // Comparing bit patterns lets even a NaN period equal itself, which a double comparison
        // would not.
        key.samplePeriodBits = std::bit_cast<std::uint64_t>(samplePeriod);
    } else {
        const CSPIDecoder& s = decoders.spi;
        // The channel is used unchecked here, so callers must have it accepted by RowIndex first.
        key.fields = {s.clockSignal, s.csSignal,    s.dataSignal[static_cast<std::size_t>(channel)],
                      s.lsbFirst,    s.frameLength, s.mode,
                      s.csActiveLow};
    }
    return key;
}

const AnnotationList& DecodedResults::Row(const CaptureBuffer& capture, const DecoderSet& decoders, int kind,
                                          int channel, double samplePeriod) {
    if (kind == kDecoderSigrok) return SigrokItems(capture, channel);
    const int index = RowIndex(kind, channel);
    if (index < 0) return none_;
    // Must come before the valid test below, because the key says nothing about the capture.
    Follow(capture);
    const RowKey key = KeyOf(decoders, kind, channel, samplePeriod);
    KeptRow& row = rows_[static_cast<std::size_t>(index)];
    if (row.valid && row.key == key) return row.items;
    row.items = DecodeRowItems(capture, decoders, kind, channel, samplePeriod);
    // Set after the decode has returned, so an exception there leaves the previous list with its
    // own key.
    row.key = key;
    row.valid = true;
    ++decodeCount_;
    return row.items;
}

void DecodedResults::DecodeRows(const CaptureBuffer& capture, const DecoderSet& decoders,
                                const DisplayList& rows, double samplePeriod) {
    for (const DisplayItem& item : rows.items)
        if (item.kind == kItemDecoder && item.id != kDecoderSigrok)
            Row(capture, decoders, item.id, item.channel, samplePeriod);
}

const AnnotationList* DecodedResults::Kept(const CaptureBuffer& capture, const DecoderSet& decoders, int kind,
                                           int channel, double samplePeriod) const {
    if (kind == kDecoderSigrok) return &SigrokItems(capture, channel);
    const int index = RowIndex(kind, channel);
    if (index < 0) return &none_;
    const KeptRow& row = rows_[static_cast<std::size_t>(index)];
    if (!row.valid || !Follows(capture) || !(row.key == KeyOf(decoders, kind, channel, samplePeriod)))
        return nullptr;
    return &row.items;
}
