// SPDX-License-Identifier: GPL-3.0-or-later
// The USB chip's EEPROM: 16-bit words; erasing sets every word to 0xFFFF.
#pragma once

#include <array>
#include <cstdint>

#include "InstrumentProtocol.h"

namespace emulator {

class Eeprom {
  public:
    Eeprom() { Erase(); }
    void Erase() { words_.fill(kEepromErased); }
    // Words of an ideally calibrated instrument: present flag, 1 V and 2 V settings of both
    // levels in millivolts, reference x 10, and the three zero words.
    void WriteIdealCalibration();
    bool Read(std::uint32_t word, std::uint16_t* value) const;
    bool Write(std::uint32_t word, std::uint16_t value);

  private:
    std::array<std::uint16_t, kEepromWords> words_{};
};

}  // namespace emulator
