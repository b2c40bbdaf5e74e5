// SPDX-License-Identifier: GPL-3.0-or-later
// lan.set: the language choice kept between runs (a 100-byte header text and an i32 index).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shell {

class LanguageChoiceFile {
  public:
    static constexpr const char* kFileName = "lan.set";
    static constexpr const char* kHeaderText = "VELNOR-LOGIC";
    static constexpr std::size_t kHeaderBytes = 100;
    static constexpr std::size_t kFileBytes = kHeaderBytes + 4;

    // The index stored in the file's bytes, or nullopt when the header text differs (exact,
    // case-sensitive) or the bytes are too short. The index is not checked here.
    static std::optional<std::int32_t> Parse(std::span<const std::uint8_t> bytes);
    static std::optional<std::int32_t> Read(const std::string& path);

    static std::vector<std::uint8_t> Encode(std::int32_t index);
    // Writes the file through a temporary file in its folder. On failure returns false and
    // sets `message` to "Cann't save file: " and the system's description of the error.
    static bool Write(const std::string& path, std::int32_t index, std::string& message);
};

}  // namespace shell
