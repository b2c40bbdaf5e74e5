// SPDX-License-Identifier: GPL-3.0-or-later
// EEPROM words.
#include "Eeprom.h"

namespace emulator {

namespace {
// Holds the EEPROM words in memory, with bounds-checked access and a preset for ideal calibration.
constexpr std::uint16_t kPresent = 1;
constexpr std::uint16_t kIdealOneVoltMv = 1700;
constexpr std::uint16_t kIdealTwoVoltMv = 700;
constexpr std::uint16_t kReferenceTenths = 27;
constexpr std::uint32_t kZeroWords[] = {100, 101, 102};
}  // namespace

void Eeprom::WriteIdealCalibration() {
    const std::uint16_t words[] = {kPresent,        kIdealOneVoltMv, kIdealTwoVoltMv,
                                   kIdealOneVoltMv, kIdealTwoVoltMv, kReferenceTenths};
    // The calibration fills words 0 to 5 in this order; apart from the three zero words, the rest
    // keep their contents.
    for (std::uint32_t i = 0; i < sizeof words / sizeof words[0]; ++i) words_[i] = words[i];
    for (std::uint32_t w : kZeroWords) words_[w] = 0;
}

bool Eeprom::Read(std::uint32_t word, std::uint16_t* value) const {
    // On failure *value is left untouched.
    if (word >= kEepromWords || !value) return false;
    *value = words_[word];
    return true;
}

bool Eeprom::Write(std::uint32_t word, std::uint16_t value) {
    if (word >= kEepromWords) return false;
    words_[word] = value;
    return true;
}

}  // namespace emulator
