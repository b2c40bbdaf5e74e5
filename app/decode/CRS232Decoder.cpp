// SPDX-License-Identifier: GPL-3.0-or-later
// Defaults and table look-ups of the RS232 decoder settings.
#include "decode/CRS232Decoder.h"

#include "base/SignalTable.h"

namespace {

// Fills the RS232 settings with defaults and turns stored table positions into actual values.
// Defaults and look-ups share the same three constants, so an index outside its table reads as the
// default choice.
constexpr int kDefaultBaudIndex = 7;      // 9600
constexpr int kDefaultDataBitsIndex = 3;  // 8 bits
constexpr int kDefaultStopBitsIndex = 0;  // 1 stop bit

template <std::size_t N>
int Pick(const std::array<int, N>& table, int index, int fallback) {
    // The fallback itself is not checked, so it must lie inside the table. A baud index of 16 is
    // past the 16 entries and gives entry 7, 9600.
    if (index < 0 || static_cast<std::size_t>(index) >= N) index = fallback;
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

void CRS232Decoder::ResetDefaults() {
    enabled = 0;
    name = "RS232";
    signal = 0;  // ACLK
    baudIndex = kDefaultBaudIndex;
    dataBitsIndex = kDefaultDataBitsIndex;
    parity = kParityOdd;
    stopBitsIndex = kDefaultStopBitsIndex;
    format = kFormatHex;
    msbFirst = 0;
    colour = kDecoderGreen;
}

int CRS232Decoder::Baud() const {
    return Pick(baudRates, baudIndex, kDefaultBaudIndex);
}
int CRS232Decoder::DataBits() const {
    return Pick(dataBitChoices, dataBitsIndex, kDefaultDataBitsIndex);
}
int CRS232Decoder::StopBits() const {
    return Pick(stopBitChoices, stopBitsIndex, kDefaultStopBitsIndex);
}
