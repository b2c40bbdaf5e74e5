// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of the RS232 decoder: line signal, baud rate, frame shape, name and colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "decode/DecoderPlugin.h"

enum RS232Parity : int { kParityNone = 0, kParityOdd = 1, kParityEven = 2 };

class CRS232Decoder : public DecoderPlugin {
  public:
    static constexpr std::array<int, 16> baudRates{110,   300,   600,   1200,  2400,  4800,   7200,   9600,
                                                   14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    static constexpr std::array<int, 4> dataBitChoices{5, 6, 7, 8};
    static constexpr std::array<int, 2> stopBitChoices{1, 2};

    CRS232Decoder() { ResetDefaults(); }

    void ResetDefaults();
    bool IsUsable() const { return signal >= 0; }

    // The chosen values; an index outside its table gives the table's default entry.
    int Baud() const;
    int DataBits() const;
    int StopBits() const;

    int enabled = 0;
    std::string name;
    int signal = 0;
    int baudIndex = 0;
    int dataBitsIndex = 0;
    int parity = kParityNone;
    int stopBitsIndex = 0;
    int format = 0;  // NumberFormat; kept and edited, the decoded values are always hex
    int msbFirst = 0;
    std::uint32_t colour = kDecoderGreen;
};
