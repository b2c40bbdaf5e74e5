// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's identity and the user's naming of it.
#include "InstrumentIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace probelink {

namespace {

// Turns the user's text into a list of named instruments and answers whether a USB device is on
// that list. InstrumentNamesFromEnvironment picks the source, the variable or else the setting
// file, whose value InstrumentSetting extracts. ParseInstrumentNames then splits that text at
// commas and hands each item to ParseOne. Text that cannot be used ends in an empty list, which
// matches no device.
constexpr std::string_view kSerialPrefix = "serial:";
constexpr std::string_view kLocationPrefix = "location:";
constexpr std::size_t kMaxLocationDigits = 8;
constexpr int kHexBase = 16;
constexpr off_t kMaxSettingBytes = 64 * 1024;
constexpr char kSettingFolder[] = "/korvix/probelink.conf";

// Strips a carriage return as well as blanks, so a file with CRLF line ends reads the same as one
// with LF. The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Expects an item already trimmed by the caller; the prefix is matched case-sensitively. An item
// that fails any check in either branch falls through to the one error message at the end.
std::optional<InstrumentName> ParseOne(std::string_view item, std::string* error) {
    InstrumentName name;
    if (item.substr(0, kSerialPrefix.size()) == kSerialPrefix) {
        name.bySerial = true;
        name.serial = std::string(Trimmed(item.substr(kSerialPrefix.size())));
        if (!name.serial.empty()) return name;
    } else if (item.substr(0, kLocationPrefix.size()) == kLocationPrefix) {
        const std::string_view digits = Trimmed(item.substr(kLocationPrefix.size()));
        const char* end = digits.data() + digits.size();
        // Base 16 here takes no "0x" prefix, and stop must reach the end, so "12G4" is refused at
        // the G. "01200000" gives 0x01200000, which is bus 1, port 2.
        const auto [stop, failed] = std::from_chars(digits.data(), end, name.location, kHexBase);
        // The length is checked apart from the value: nine digits such as "000000001" are refused
        // although the number would fit.
        if (!digits.empty() && digits.size() <= kMaxLocationDigits && failed == std::errc() && stop == end &&
            name.location != 0)
            return name;
    }
    if (error) {
        *error = "\"" + std::string(item) +
                 "\" names no instrument (expected serial:SERIAL or location:LOCATION, the location in "
                 "8 hex digits)";
    }
    return std::nullopt;
}

// The whole of a small regular file, opened so that a FIFO or a device cannot block.
std::optional<std::string> ReadSettingFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    // Type and size come from the open descriptor, not from the path, so they describe the very
    // file that is read. Anything else, or a file above 65536 bytes, gives the same result as a
    // missing file.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxSettingBytes) {
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        if (n >= 0) {
            // Cuts the buffer to what read delivered, so a file that shrank after fstat leaves no
            // trailing zero bytes in the text.
            bytes.resize(static_cast<std::size_t>(n));
            text = std::move(bytes);
        }
    }
    ::close(fd);
    return text;
}

}  // namespace

// Entries named by serial keep location 0, so they are skipped here rather than compared.
bool InstrumentNames::NamesLocation(std::uint32_t location) const {
    return std::any_of(names.begin(), names.end(),
                       [&](const InstrumentName& n) { return !n.bySerial && n.location == location; });
}

// A device that reports no serial is never matched, whatever the list holds.
bool InstrumentNames::NamesSerial(const std::string& serial) const {
    return !serial.empty() && std::any_of(names.begin(), names.end(), [&](const InstrumentName& n) {
        return n.bySerial && n.serial == serial;
    });
}

bool InstrumentNames::AnySerial() const {
    return std::any_of(names.begin(), names.end(), [](const InstrumentName& n) { return n.bySerial; });
}

bool IsInstrumentIdentity(std::uint16_t vendor, std::uint16_t product) {
    return vendor == kInstrumentVendor && product == kInstrumentProduct;
}

// All or nothing: one malformed item discards the good ones before it. Blank text is a success
// with an empty list, but an empty item between or after commas is an error, so "serial:A," fails.
std::optional<InstrumentNames> ParseInstrumentNames(std::string_view text, std::string* error) {
    InstrumentNames result;
    text = Trimmed(text);
    if (text.empty()) return result;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::optional<InstrumentName> name = ParseOne(Trimmed(text.substr(0, comma)), error);
        if (!name) return std::nullopt;
        result.names.push_back(*name);
        if (comma == std::string_view::npos) return result;
        text = text.substr(comma + 1);
    }
}

// Keeps an absent key apart from an empty value: "instrument=" returns an empty string, which
// later parses to no names without an error.
std::optional<std::string> InstrumentSetting(std::string_view fileText) {
    std::optional<std::string> value;
    while (!fileText.empty()) {
        const std::size_t newline = fileText.find('\n');
        const std::string_view line = Trimmed(fileText.substr(0, newline));
        // Advances before the checks below, because their continue would otherwise see the same
        // line forever.
        fileText = newline == std::string_view::npos ? std::string_view() : fileText.substr(newline + 1);
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first equals sign, so the value may contain more of them. A '#' later in
        // the line belongs to the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != kInstrumentSettingKey)
            continue;
        value = std::string(Trimmed(line.substr(equals + 1)));  // the last one holds
    }
    return value;
}

// Only absolute paths count: a relative XDG_CONFIG_HOME is passed over in favour of HOME, so the
// result never depends on the working directory.
std::string InstrumentSettingPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + kSettingFolder;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config" + kSettingFolder;
    return {};
}

InstrumentNames InstrumentNamesFromEnvironment() {
    std::string where;
    std::optional<std::string> text;
    // A variable that is set decides alone, even when empty: the setting file is then not read.
    if (const char* variable = std::getenv(kInstrumentVariable)) {
        where = kInstrumentVariable;
        text = variable;
    } else if (const std::string path = InstrumentSettingPath(); !path.empty()) {
        if (const std::optional<std::string> file = ReadSettingFile(path)) {
            where = path;
            text = InstrumentSetting(*file);
        }
    }
    if (!text) return {};
    std::string error;
    std::optional<InstrumentNames> names = ParseInstrumentNames(*text, &error);
    if (!names) {
        std::fprintf(stderr, "ProbeLink: %s: %s; no instrument is named\n", where.c_str(), error.c_str());
        return {};
    }
    return *names;
}

}  // namespace probelink
