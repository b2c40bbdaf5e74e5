// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded rows kept with the capture they were decoded from.
#include "decode/DecodedResults.h"

#include <bit>

#include "decode/DecoderSet.h"
#include "decode/I2CDecode.h"
#include "decode/RS232Decode.h"
#include "decode/SPIDecode.h"

namespace {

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

void DecodedResults::Follow(const CaptureBuffer& capture) {
    if (followed_ && compressed_ == capture.compressed && words_ == capture.words) return;
    words_ = capture.words;
    compressed_ = capture.compressed;
    followed_ = true;
    for (auto& row : rows_) row.valid = false;
}

std::string DecodedResults::SigrokRowName(int channel) const {
    if (channel < 0 || static_cast<std::size_t>(channel) >= sigrok_.size()) return {};
    return sigrok_[static_cast<std::size_t>(channel)].name;
}

const AnnotationList& DecodedResults::Row(const CaptureBuffer& capture, const DecoderSet& decoders, int kind,
                                          int channel, double samplePeriod) {
    if (kind == kDecoderSigrok) {
        if (channel < 0 || static_cast<std::size_t>(channel) >= sigrok_.size() || !sigrokDecoded_ ||
            sigrokCompressed_ != capture.compressed || sigrokWords_ != capture.words)
            return none_;
        return sigrok_[static_cast<std::size_t>(channel)].items;
    }
    const int index = RowIndex(kind, channel);
    if (index < 0) return none_;
    Follow(capture);

    RowKey key;
    if (kind == kDecoderI2C) {
        const CI2CDecoder& s = decoders.i2c;
        key.fields = {s.sclSignal, s.sdaSignal, s.format};
    } else if (kind == kDecoderRS232) {
        const CRS232Decoder& s = decoders.rs232;
        key.fields = {s.signal, s.Baud(), s.DataBits(), s.parity, s.StopBits(), s.msbFirst};
        key.samplePeriodBits = std::bit_cast<std::uint64_t>(samplePeriod);
    } else {
        const CSPIDecoder& s = decoders.spi;
        key.fields = {s.clockSignal, s.csSignal,    s.dataSignal[static_cast<std::size_t>(channel)],
                      s.lsbFirst,    s.frameLength, s.mode,
                      s.csActiveLow};
    }

    KeptRow& row = rows_[static_cast<std::size_t>(index)];
    if (row.valid && row.key == key) return row.items;
    if (kind == kDecoderI2C)
        row.items = DecodeI2CAnnotations(capture, decoders.i2c);
    else if (kind == kDecoderRS232)
        row.items = DecodeRS232Annotations(capture, decoders.rs232, samplePeriod);
    else
        row.items = DecodeSPIAnnotations(capture, decoders.spi, channel);
    row.key = key;
    row.valid = true;
    ++decodeCount_;
    return row.items;
}
