// SPDX-License-Identifier: GPL-3.0-or-later
// Decoder flags and the decoded rows of the display list.
#include "decode/DecoderSet.h"

#include "base/DisplayList.h"

// Holds the decoders' settings together and keeps the display list's decoder rows in step with
// them. The built-in decoders are switched by kind through SetDecoderEnabled, which changes both
// flag and rows, while sigrok rows are replaced as a group by SetSigrokRows. ResetDefaults touches
// settings only and leaves the display list as it is, so rows already shown need separate
// handling.
void DecoderSet::ResetDefaults() {
    i2c.ResetDefaults();
    rs232.ResetDefaults();
    spi.ResetDefaults();
    sigrok.clear();
}

void DecoderSet::SetSigrokRows(int count, DisplayList& list) {
    // Runs from the end so that removing an item doesn't shift the indexes still to be visited.
    for (int i = list.Count() - 1; i >= 0; --i) {
        const auto& item = list.items[static_cast<std::size_t>(i)];
        if (item.kind == kItemDecoder && item.id == kDecoderSigrok) list.Remove(i);
    }
    for (int c = 0; c < count; ++c)
        list.Insert(kItemDecoder, kDecoderSigrok, -1, list.defaultRowHeight, c, kDecoderGreen, 0);
}

void DecoderSet::SetSignalTable(const SignalTable* table) {
    i2c.signalTable = table;
    rs232.signalTable = table;
    spi.signalTable = table;
}

int DecoderSet::IsDecoderEnabled(int kind) const {
    switch (kind) {
        case kDecoderI2C:
            return i2c.enabled;
        case kDecoderRS232:
            return rs232.enabled;
        case kDecoderSPI:
            return spi.enabled;
        default:
            return 0;
    }
}

bool DecoderSet::IsDecoderUsable(int kind) const {
    switch (kind) {
        case kDecoderI2C:
            return i2c.IsUsable();
        case kDecoderRS232:
            return rs232.IsUsable();
        case kDecoderSPI:
            return spi.IsUsable();
        default:
            return false;
    }
}

void DecoderSet::SetDecoderEnabled(int kind, int on, DisplayList& list) {
    int* flag = nullptr;
    switch (kind) {
        case kDecoderI2C:
            flag = &i2c.enabled;
            break;
        case kDecoderRS232:
            flag = &rs232.enabled;
            break;
        case kDecoderSPI:
            flag = &spi.enabled;
            break;
        default:
            // Sigrok rows and unknown kinds have no flag here, so neither flag nor list changes.
            return;
    }
    // Any nonzero value becomes 1, which the comparison with hasRows below depends on.
    on = on ? 1 : 0;
    bool hasRows = false;
    for (const auto& item : list.items)
        if (item.kind == kItemDecoder && item.id == kind) hasRows = true;
    *flag = on;
    // The flag is stored by now, so it is right even when the rows need no change.
    if (on == static_cast<int>(hasRows)) return;

    if (on) {
        auto append = [&](int channel, std::uint32_t colour) {
            list.Insert(kItemDecoder, kind, -1, list.defaultRowHeight, channel, colour, 0);
        };
        if (kind == kDecoderI2C) {
            append(0, i2c.colour);
        } else if (kind == kDecoderRS232) {
            append(0, rs232.colour);
        } else {
            // With no SPI channel enabled nothing is appended, though the flag is on; a later call
            // with on then finds no rows and tries again.
            for (int c = 0; c < kSpiChannels; ++c)
                if (spi.channelEnabled[static_cast<std::size_t>(c)] == 1)
                    append(c, spi.channelColour[static_cast<std::size_t>(c)]);
        }
        return;
    }
    for (int i = list.Count() - 1; i >= 0; --i) {
        const auto& item = list.items[static_cast<std::size_t>(i)];
        if (item.kind == kItemDecoder && item.id == kind) list.Remove(i);
    }
}
