// SPDX-License-Identifier: GPL-3.0-or-later
// Defaults of the I2C decoder settings.
#include "decode/CI2CDecoder.h"

#include "base/SignalTable.h"

void CI2CDecoder::ResetDefaults() {
    name = "I2C";
    sclSignal = 0;  // ACLK
    sdaSignal = 2;  // A0
    colour = kDecoderGreen;
    format = kFormatHex;
    enabled = 0;
}
