// SPDX-License-Identifier: GPL-3.0-or-later
// The document's three decoders and the switching of their decoded rows on and off.
#pragma once

#include "decode/CI2CDecoder.h"
#include "decode/CRS232Decoder.h"
#include "decode/CSPIDecoder.h"
#include "decode/SigrokStack.h"

class DisplayList;

class DecoderSet {
  public:
    // Every decoder back to its defaults (off); the signal table pointer stays.
    void ResetDefaults();
    void SetSignalTable(const SignalTable* table);

    // The decoder's enabled flag; 0 for an unknown kind.
    int IsDecoderEnabled(int kind) const;
    // The validity check the Plug-in Manager applies before switching a decoder on.
    bool IsDecoderUsable(int kind) const;

    // Stores the flag and, when it disagrees with the rows present, appends the decoder's
    // rows (on) or removes them (off). Rows are compared, not flags: changing which SPI
    // channels are enabled shows only after switching SPI off and on again.
    void SetDecoderEnabled(int kind, int on, DisplayList& list);

    // Replaces the sigrok rows of the list by `count` rows (channels 0 … count − 1) at its end.
    static void SetSigrokRows(int count, DisplayList& list);

    CI2CDecoder i2c;
    CRS232Decoder rs232;
    CSPIDecoder spi;
    // The sigrok decoders switched on, kept beside the project file (not in it).
    std::vector<SigrokStack> sigrok;
};
