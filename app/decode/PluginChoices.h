// SPDX-License-Identifier: GPL-3.0-or-later
// The Plug-in Manager's Ok: unusable decoders lose their check, then every decoder is
// switched to its check state.
#pragma once

#include <array>

#include "decode/DecoderSet.h"

void ApplyPluginChoices(DecoderSet& decoders, DisplayList& rows, std::array<bool, kDecoderKinds>& checked);
