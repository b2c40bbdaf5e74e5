// SPDX-License-Identifier: GPL-3.0-or-later
// lan.set: the language choice kept between runs.
#include "shell/LanguageChoiceFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "base/ExportFile.h"
#include "base/InputFile.h"

namespace shell {

namespace {

constexpr const char* kSaveFailedFormat = "Cann't save file: %s";

// The buffer bounds the message at 511 characters; a longer reason is cut.
std::string SaveFailedMessage(const std::string& reason) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, kSaveFailedFormat, reason.c_str());
    return buffer;
}

}  // namespace

// The header text lies two bytes to a character, the low byte first and the high byte zero, so "V"
// is 56 00 in hex. Only the text's own 24 bytes are compared; the rest of the 100-byte header may
// hold anything.
std::optional<std::int32_t> LanguageChoiceFile::Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kFileBytes) return std::nullopt;
    const std::size_t length = std::strlen(kHeaderText);
    for (std::size_t i = 0; i < length; ++i)
        if (bytes[2 * i] != static_cast<std::uint8_t>(kHeaderText[i]) || bytes[2 * i + 1] != 0)
            return std::nullopt;
    const auto* p = bytes.data() + kHeaderBytes;
    // The bytes are joined low byte first whatever the host's order. They are widened to unsigned
    // before shifting so that a high bit in p[3] is well defined; FF FF FF FF gives -1, the
    // built-in table's index.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

std::optional<std::int32_t> LanguageChoiceFile::Read(const std::string& path) {
    // Never waits: a FIFO or a device named lan.set is no choice.
    std::string text;
    std::string error;
    if (!ReadRegularFile(path, kFileBytes, text, error) || text.size() < kFileBytes) return std::nullopt;
    std::uint8_t bytes[kFileBytes];
    std::memcpy(bytes, text.data(), kFileBytes);
    return Parse(bytes);
}

std::vector<std::uint8_t> LanguageChoiceFile::Encode(std::int32_t index) {
    // The zero fill supplies the high byte of each header character and the header's unused tail,
    // so the loop below writes even offsets only.
    std::vector<std::uint8_t> bytes(kFileBytes, 0);
    const std::size_t length = std::strlen(kHeaderText);
    for (std::size_t i = 0; i < length; ++i) bytes[2 * i] = static_cast<std::uint8_t>(kHeaderText[i]);
    // Going through unsigned makes the shifts plain for a negative index: -1 is stored as four FF
    // bytes, which Parse turns back into -1.
    const auto value = static_cast<std::uint32_t>(index);
    for (int k = 0; k < 4; ++k) bytes[kHeaderBytes + k] = static_cast<std::uint8_t>(value >> (8 * k));
    return bytes;
}

bool LanguageChoiceFile::Write(const std::string& path, std::int32_t index, std::string& message) {
    const auto bytes = Encode(index);
    std::string reason;
    if (ExportFile::WriteWhole(path, bytes.data(), bytes.size(), reason)) return true;
    message = SaveFailedMessage(reason);
    return false;
}

}  // namespace shell
