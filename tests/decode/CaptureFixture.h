// SPDX-License-Identifier: GPL-3.0-or-later
// Builds small captures for decoder tests: levels of one signal from given sample positions,
// and waveform writers for I2C and RS232 traffic.
#pragma once

#include <cmath>
#include <string>

#include "base/CaptureBuffer.h"

namespace fixture {

class CaptureFixture {
  public:
    CaptureFixture() { buffer.Reset(); }

    // Signal `signal` takes `level` at samples from … to − 1 (clamped to the capture).
    CaptureFixture& Set(int signal, int from, int to, int level) {
        const uint64_t bit = uint64_t{1} << signal;
        for (int i = from < 0 ? 0 : from; i < to && i < kCaptureWords; ++i) {
            auto& w = buffer.words[static_cast<std::size_t>(i)];
            w = level ? (w | bit) : (w & ~bit);
        }
        return *this;
    }
    // `level` from sample `from` to the end of the capture.
    CaptureFixture& From(int signal, int from, int level) { return Set(signal, from, kCaptureWords, level); }
    // Each character of `bits` ('0' or '1') held for `samplesPerBit` samples from `start`.
    CaptureFixture& Pattern(int signal, int start, const std::string& bits, int samplesPerBit) {
        int at = start;
        for (char c : bits) {
            Set(signal, at, at + samplesPerBit, c == '1');
            at += samplesPerBit;
        }
        return *this;
    }

    CaptureBuffer buffer;
};

// The plain capture run-length packed into value/repeat pairs, padded with pairs of its
// last value; at most 1024 runs are kept.
inline CaptureBuffer Packed(const CaptureBuffer& plain) {
    CaptureBuffer packed;
    packed.Reset();
    int pairs = 0;
    for (int i = 0; i < kCaptureWords && pairs < kCapturePairs;) {
        int j = i;
        while (j < kCaptureWords &&
               plain.words[static_cast<std::size_t>(j)] == plain.words[static_cast<std::size_t>(i)])
            ++j;
        packed.words[static_cast<std::size_t>(2 * pairs)] = plain.words[static_cast<std::size_t>(i)];
        packed.words[static_cast<std::size_t>(2 * pairs + 1)] = static_cast<uint64_t>(j - i - 1);
        ++pairs;
        i = j;
    }
    for (int p = pairs; p < kCapturePairs; ++p)
        packed.words[static_cast<std::size_t>(2 * p)] =
            packed.words[static_cast<std::size_t>(2 * (pairs - 1))];
    packed.compressed = 1;
    packed.RecountSamples();
    return packed;
}

// I2C master waveform: SCL high and low phases of `half` samples, SDA changing in the middle
// of the low phases. Both lines idle high before the first condition.
class I2CWriter {
  public:
    I2CWriter(CaptureFixture& f, int scl, int sda, int start, int half)
        : f_(f), scl_(scl), sda_(sda), t_(start), half_(half) {
        f_.From(scl_, 0, 1).From(sda_, 0, 1);
    }
    I2CWriter& Start() {  // SDA falls while SCL is high, then SCL falls
        f_.From(sda_, t_, 0);
        t_ += half_;
        f_.From(scl_, t_, 0);
        t_ += half_ / 2;
        return *this;
    }
    I2CWriter& RepeatedStart() {  // SDA high, SCL high, then a START
        f_.From(sda_, t_, 1);
        t_ += half_ / 2;
        f_.From(scl_, t_, 1);
        t_ += half_ / 2;
        return Start();
    }
    I2CWriter& Bit(int b) {  // SDA set mid-low, one clock pulse, back to mid-low
        f_.From(sda_, t_, b);
        t_ += half_ / 2;
        f_.From(scl_, t_, 1);
        t_ += half_;
        f_.From(scl_, t_, 0);
        t_ += half_ / 2;
        return *this;
    }
    I2CWriter& Byte(int value, int ack = 0) {
        for (int k = 7; k >= 0; --k) Bit((value >> k) & 1);
        return Bit(ack);
    }
    I2CWriter& Stop() {  // SDA low, SCL rises, SDA rises while SCL is high
        f_.From(sda_, t_, 0);
        t_ += half_ / 2;
        f_.From(scl_, t_, 1);
        t_ += half_ / 2;
        f_.From(sda_, t_, 1);
        t_ += half_ / 2;
        return *this;
    }
    int Position() const { return t_; }

  private:
    CaptureFixture& f_;
    int scl_, sda_, t_, half_;
};

// An RS232 frame as the decoder reads the line (inverted): start bit 1, each data or
// parity bit the inverse of its value, stop bits 0; the line is 0 elsewhere.
inline void WriteRS232Frame(CaptureFixture& f, int signal, int start, int samplesPerBit,
                            const std::string& dataBits, const std::string& parityBit, int stopBits) {
    std::string line = "1";
    for (char c : dataBits + parityBit) line += c == '1' ? '0' : '1';
    line += std::string(static_cast<std::size_t>(stopBits), '0');
    f.Pattern(signal, start, line, samplesPerBit);
}

// The same frame sent at `bitTime` samples per bit, as a real sender's clock gives it: bit k
// begins at the sample nearest to start + k × bitTime.
inline void WriteRS232FrameAt(CaptureFixture& f, int signal, double start, double bitTime,
                              const std::string& dataBits, const std::string& parityBit, int stopBits) {
    std::string line = "1";
    for (char c : dataBits + parityBit) line += c == '1' ? '0' : '1';
    line += std::string(static_cast<std::size_t>(stopBits), '0');
    for (std::size_t k = 0; k < line.size(); ++k) {
        const auto from = static_cast<int>(std::lround(start + static_cast<double>(k) * bitTime));
        const auto to = static_cast<int>(std::lround(start + static_cast<double>(k + 1) * bitTime));
        f.Set(signal, from, to, line[k] == '1');
    }
}

}  // namespace fixture
