// SPDX-License-Identifier: GPL-3.0-or-later
// One signal's level at every entry of a capture, as the decoders walk it.
#pragma once

#include <array>
#include <cstdint>

#include "base/CaptureBuffer.h"

// Entries are the sample words of a plain capture and the value words of the pairs of a
// compressed one; each entry's level is one bit of that word.
class EntryLevels {
  public:
    EntryLevels(const CaptureBuffer& capture, int signal);

    int Count() const { return count_; }
    // 0 for an entry outside the capture, and for every entry of a signal outside 0 … 33.
    int At(int entry) const {
        return entry >= 0 && entry < count_ ? levels_[static_cast<std::size_t>(entry)] : 0;
    }

  private:
    std::array<std::uint8_t, kCaptureWords> levels_{};
    int count_ = 0;
};
