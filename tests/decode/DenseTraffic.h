// SPDX-License-Identifier: GPL-3.0-or-later
// Captures dense with bus traffic over all 2048 samples, for the decoding benchmarks.
#pragma once

#include <string>

#include "CaptureFixture.h"

namespace fixture {

// Back-to-back I2C writes of eight data bytes with four-sample bits: about 50 boxes each.
inline void DenseI2C(CaptureFixture& f, int scl, int sda) {
    I2CWriter w(f, scl, sda, 1, 2);
    int value = 0x11;
    while (w.Position() < kCaptureWords - 360) {
        w.Start().Byte(0x50 << 1);
        for (int k = 0; k < 8; ++k) w.Byte((value += 37) & 0xFF);
        w.Stop();
    }
}

// 8-bit frames with a clock toggling at every sample, one idle sample between frames.
inline void DenseSPI(CaptureFixture& f, int clk, int cs, int mosi) {
    f.From(cs, 0, 1);
    int value = 0x5A;
    for (int at = 1; at + 19 < kCaptureWords; at += 19) {
        f.Set(cs, at, at + 18, 0);
        value = (value * 5 + 3) & 0xFF;
        for (int k = 0; k < 8; ++k) {
            const int p = at + 1 + 2 * k;
            f.Set(clk, p + 1, p + 2, 1);
            f.Set(mosi, p, p + 2, (value >> (7 - k)) & 1);
        }
    }
}

// 8O1 frames of `samplesPerBit` samples per bit, one idle bit between them.
inline void DenseRS232(CaptureFixture& f, int line, int samplesPerBit) {
    int value = 0x21;
    for (int at = 1; at + 12 * samplesPerBit < kCaptureWords; at += 12 * samplesPerBit) {
        value = (value * 7 + 1) & 0xFF;
        std::string bits;
        int ones = 0;
        for (int k = 0; k < 8; ++k) {
            const int b = (value >> k) & 1;
            ones += b;
            bits += b ? '1' : '0';
        }
        WriteRS232Frame(f, line, at, samplesPerBit, bits, ones % 2 ? "0" : "1", 1);
    }
}

}  // namespace fixture
