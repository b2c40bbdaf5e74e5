// SPDX-License-Identifier: GPL-3.0-or-later
// The Plug-in Manager's Ok.
#include "decode/PluginChoices.h"

// Unusable kinds are unchecked in the caller's own array before any switching, so the caller also
// sees the corrected choices afterwards.
void ApplyPluginChoices(DecoderSet& decoders, DisplayList& rows, std::array<bool, kDecoderKinds>& checked) {
    for (int kind = 0; kind < kDecoderKinds; ++kind)
        if (!decoders.IsDecoderUsable(kind)) checked[kind] = false;
    for (int kind = 0; kind < kDecoderKinds; ++kind)
        decoders.SetDecoderEnabled(kind, checked[kind] ? 1 : 0, rows);
}
