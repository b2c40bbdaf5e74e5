// SPDX-License-Identifier: GPL-3.0-or-later
// Defaults of the SPI decoder settings.
#include "decode/CSPIDecoder.h"

#include "base/SignalTable.h"

namespace {
constexpr int kDefaultFrameLength = 8;
}

void CSPIDecoder::ResetDefaults() {
    clockSignal = 0;      // ACLK
    csSignal = 2;         // A0
    dataSignal = {4, 6};  // A1, A2
    lsbFirst = 0;
    frameLength = kDefaultFrameLength;
    mode = 0;
    channelName = {"Out", "In"};
    channelColour = {kDecoderGreen, kDecoderGreen};
    channelEnabled = {1, 1};
    format = kFormatHex;
    enabled = 0;
    csActiveLow = 1;
}
