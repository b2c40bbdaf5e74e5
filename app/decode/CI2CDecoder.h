// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of the I2C decoder: its two signals, name, colour and byte format.
#pragma once

#include <cstdint>
#include <string>

#include "decode/DecoderPlugin.h"

class CI2CDecoder : public DecoderPlugin {
  public:
    CI2CDecoder() { ResetDefaults(); }

    void ResetDefaults();
    // Both signals chosen.
    bool IsUsable() const { return sclSignal >= 0 && sdaSignal >= 0; }

    std::string name;
    int sclSignal = 0;
    int sdaSignal = 0;
    std::uint32_t colour = kDecoderGreen;
    int format = 0;  // NumberFormat of address and data bytes
    int enabled = 0;
};
