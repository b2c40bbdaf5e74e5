// SPDX-License-Identifier: GPL-3.0-or-later
// The common part of the three decoder settings classes and the decoder kinds.
#pragma once

#include <cstdint>

class SignalTable;

enum DecoderKind : int { kDecoderI2C = 0, kDecoderRS232 = 1, kDecoderSPI = 2 };
constexpr int kDecoderKinds = 3;  // the built-in decoders

// The rows of the sigrok decoder stacks: one display item each, its channel the row's
// position among all the stacks' rows.
constexpr int kDecoderSigrok = 3;

constexpr int kNoSignal = -1;  // no signal chosen for a decoder input

// Green, the default colour of every decoded row (0x00BBGGRR).
constexpr std::uint32_t kDecoderGreen = 0x0000FF00;

// A decoder's settings object, owned by the document. The setup dialogs list signals from
// signalTable, which the view sets once at start-up.
class DecoderPlugin {
  public:
    virtual ~DecoderPlugin() = default;

    const SignalTable* signalTable = nullptr;
};
