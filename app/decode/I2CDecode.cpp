// SPDX-License-Identifier: GPL-3.0-or-later
// I2C decoding: a walk of SCL and SDA from each START to its STOP, bit by bit on the clock.
#include "decode/I2CDecode.h"

#include <cstdint>

#include "base/SignalTable.h"
#include "decode/EntryLevels.h"

namespace {

constexpr int kAddressBits = 7;  // bit counts 0 … 6 carry the address
constexpr int kReadWriteCount = 7;
constexpr int kAddressAckCount = 8;
constexpr int kDataLastBitCount = 8;  // data bits arrive at counts 1 … 8
constexpr int kDataAckCount = 9;

const char* const kStartText = "S";
const char* const kRepeatedStartText = "Sr";
const char* const kStopText = "P";
const char* const kAckText = "ACK";
const char* const kNackText = "NACK";
const char* const kReadText = "Read";
const char* const kWriteText = "Write";

// The ninth bit: pulled low by the receiver it acknowledges, left high it does not.
const char* AcknowledgeText(std::uint8_t d) {
    return d ? kNackText : kAckText;
}

class I2CWalk {
  public:
    I2CWalk(const CaptureBuffer& capture, const CI2CDecoder& settings)
        : scl_(capture, settings.sclSignal), sda_(capture, settings.sdaSignal), format_(settings.format) {}

    AnnotationList Run();

  private:
    bool High(const EntryLevels& s, int e) const { return s.At(e) != 0; }
    bool IsStart(int i) const {
        return High(sda_, i) && !High(sda_, i + 1) && High(scl_, i) && High(scl_, i + 1);
    }
    bool IsStop(int i) const {
        return High(scl_, i) && High(scl_, i + 1) && !High(sda_, i) && High(sda_, i + 1);
    }

    void Box(int b, std::string text) { Emit(b, AnnotationKind::Box, std::move(text)); }
    void Idle(int b) { Emit(b, AnnotationKind::Idle, {}); }
    void Emit(int b, AnnotationKind kind, std::string text) {
        items_.push_back(DecoderAnnotation{itemStart_, b, std::move(text), kind});
        itemStart_ = b;
    }

    // Walks one transfer from the entry after its START; returns where the START search resumes.
    int WalkTransfer(int startIndex, int stopIndex);
    void ClockPulse(int k, int b);

    EntryLevels scl_;
    EntryLevels sda_;
    int format_;
    AnnotationList items_;

    int itemStart_ = 0;
    bool startPending_ = false;
    bool repeated_ = false;
    bool addressPhase_ = false;
    int bitCount_ = 0;
    int risesSinceItem_ = 0;
    std::uint8_t addressValue_ = 0;
    std::uint8_t dataValue_ = 0;
};

AnnotationList I2CWalk::Run() {
    const int count = scl_.Count();
    const int last = count - 1;
    items_.reserve(64);
    int i = 0;
    while (i < last) {
        if (!IsStart(i)) {
            ++i;
            continue;
        }
        int stop = -1;
        for (int p = i + 1; p < last; ++p)
            if (IsStop(p)) {
                stop = p;
                break;
            }
        // A transfer that the end of the capture cuts is walked to the end: its complete
        // items are shown, the rest of the row is idle.
        if (stop < 0) stop = last;
        Idle(i + 1);
        startPending_ = true;
        repeated_ = false;
        bitCount_ = 0;
        risesSinceItem_ = 0;
        i = WalkTransfer(i, stop);
    }
    Idle(count);
    return std::move(items_);
}

int I2CWalk::WalkTransfer(int startIndex, int stopIndex) {
    const int last = scl_.Count() - 1;
    int k = startIndex + 1;
    for (; k <= stopIndex && k < last; ++k) {
        const int b = k + 1;
        const bool sclNow = High(scl_, k), sclNext = High(scl_, b);
        if (sclNow && !sclNext) {
            ClockPulse(k, b);
        } else if (sclNow && sclNext) {
            const bool sdaNow = High(sda_, k), sdaNext = High(sda_, b);
            if (!sdaNow && sdaNext) {
                Box(b, kStopText);
                return k + 1;
            }
            if (sdaNow && !sdaNext) {
                Idle(b);
                startPending_ = true;
                repeated_ = true;
                bitCount_ = 0;
                risesSinceItem_ = 0;
            }
        } else if (!sclNow && sclNext) {
            if (risesSinceItem_ == 0) Idle(b);
            ++risesSinceItem_;
        }
    }
    return k + 1;
}

void I2CWalk::ClockPulse(int k, int b) {
    // The bit is the level at the last entry while SCL was high.
    const std::uint8_t d = static_cast<std::uint8_t>(High(sda_, k) ? 1 : 0);
    if (startPending_) {
        Box(b, repeated_ ? kRepeatedStartText : kStartText);
        startPending_ = false;
        repeated_ = false;
        addressValue_ = 0;
        dataValue_ = 0;
        addressPhase_ = true;
        return;  // this pulse carries no bit
    }
    if (addressPhase_) {
        if (bitCount_ < kAddressBits - 1) {
            addressValue_ = static_cast<std::uint8_t>((addressValue_ | d) << 1);
        } else if (bitCount_ == kAddressBits - 1) {
            addressValue_ = static_cast<std::uint8_t>(addressValue_ | d);
            Box(b, FormatByteValue(addressValue_, format_));
            risesSinceItem_ = 0;
            addressValue_ = 0;
        } else if (bitCount_ == kReadWriteCount) {
            Box(b, d ? kReadText : kWriteText);
            risesSinceItem_ = 0;
        } else if (bitCount_ == kAddressAckCount) {
            Box(b, AcknowledgeText(d));
            addressPhase_ = false;
            risesSinceItem_ = 0;
            bitCount_ = 0;
        }
    } else {
        if (bitCount_ < kDataLastBitCount) {
            dataValue_ = static_cast<std::uint8_t>((dataValue_ | d) << 1);
        } else if (bitCount_ == kDataLastBitCount) {
            dataValue_ = static_cast<std::uint8_t>(dataValue_ | d);
            Box(b, FormatByteValue(dataValue_, format_));
            risesSinceItem_ = 0;
            dataValue_ = 0;
        } else if (bitCount_ == kDataAckCount) {
            Box(b, AcknowledgeText(d));
            risesSinceItem_ = 0;
            bitCount_ = 0;
        }
    }
    ++bitCount_;
}

}  // namespace

AnnotationList DecodeI2CAnnotations(const CaptureBuffer& capture, const CI2CDecoder& settings) {
    return I2CWalk(capture, settings).Run();
}
