// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of the SPI decoder: clock, chip select, MOSI/MISO channels and frame shape.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "decode/DecoderPlugin.h"

constexpr int kSpiChannels = 2;  // 0 = MOSI, 1 = MISO
constexpr int kSpiMinFrameLength = 4;
constexpr int kSpiMaxFrameLength = 16;
constexpr int kSpiModes = 4;  // CPOL/CPHA combinations 0 … 3

class CSPIDecoder : public DecoderPlugin {
  public:
    CSPIDecoder() { ResetDefaults(); }

    void ResetDefaults();
    bool IsUsable() const {
        return clockSignal >= 0 && csSignal >= 0 && dataSignal[0] >= 0 && dataSignal[1] >= 0;
    }

    int clockSignal = 0;
    int csSignal = 0;
    std::array<int, kSpiChannels> dataSignal{};
    int lsbFirst = 0;
    int frameLength = 0;
    int mode = 0;
    std::array<std::string, kSpiChannels> channelName;
    std::array<std::uint32_t, kSpiChannels> channelColour{};
    std::array<int, kSpiChannels> channelEnabled{};
    int format = 0;  // NumberFormat; kept and edited, the decoded values are always hex
    int enabled = 0;
    int csActiveLow = 0;
};
