// SPDX-License-Identifier: GPL-3.0-or-later
// Which USB devices are the instrument. Its FTDI interface chip keeps the calibration words
// where the chip would keep a USB identity of its own, so the instrument enumerates with the
// chip's default identity, 0403:6001, which every FTDI USB-serial adapter of that family
// shares. A device of that identity is the instrument only when the user has named it, by
// serial number or by USB location:
//   PROBELINK_INSTRUMENT=serial:SERIAL or location:LOCATION (8 hex digits), several
//   separated by commas; without the variable, the line "instrument=..." of
//   $XDG_CONFIG_HOME/korvix/probelink.conf (~/.config/korvix/probelink.conf).
// Nothing named: no device is the instrument, and none is opened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace probelink {

inline constexpr std::uint16_t kInstrumentVendor = 0x0403;
inline constexpr std::uint16_t kInstrumentProduct = 0x6001;

inline constexpr char kInstrumentVariable[] = "PROBELINK_INSTRUMENT";
inline constexpr char kInstrumentSettingKey[] = "instrument";

// One named instrument: by the serial number its chip reports, or by its USB location.
struct InstrumentName {
    bool bySerial = false;
    std::string serial;
    std::uint32_t location = 0;
};

struct InstrumentNames {
    std::vector<InstrumentName> names;
    bool NamesLocation(std::uint32_t location) const;
    bool NamesSerial(const std::string& serial) const;
    bool AnySerial() const;
};

bool IsInstrumentIdentity(std::uint16_t vendor, std::uint16_t product);

// "serial:S" and "location:HHHHHHHH" separated by commas, blanks around each allowed; an
// empty text names nothing. Nothing with *error on a malformed text.
std::optional<InstrumentNames> ParseInstrumentNames(std::string_view text, std::string* error);

// The value of the "instrument" key in a setting file's text ('#' starts a comment line);
// nothing when the key is absent.
std::optional<std::string> InstrumentSetting(std::string_view fileText);

// The names from PROBELINK_INSTRUMENT, else from the setting file; a malformed value names
// nothing and is reported on standard error.
InstrumentNames InstrumentNamesFromEnvironment();

// The setting file's path ($XDG_CONFIG_HOME, else $HOME/.config), empty without either.
std::string InstrumentSettingPath();

}  // namespace probelink
