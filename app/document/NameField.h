// SPDX-License-Identifier: GPL-3.0-or-later
// The 20-byte name field of project files: up to 9 UTF-16LE units and a terminating 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kNameFieldBytes = 20;
constexpr size_t kNameFieldUnits = kNameFieldBytes / 2;  // including the terminator
constexpr size_t kNameMaxUnits = kNameFieldUnits - 1;    // 9

// UTF-16 length of a UTF-8 text (invalid bytes count as one U+FFFD each).
size_t Utf16Length(const std::string& utf8);

// Writes the name into field[0 … 19]: cut after 9 UTF-16 units (never inside a surrogate
// pair), terminated, the rest zero. Returns true when the name had to be cut.
bool EncodeNameField(const std::string& utf8, uint8_t* field);

// Reads a name field: the units before the first 0 (all 10 when there is none); unpaired
// surrogates become U+FFFD.
std::string DecodeNameField(const uint8_t* field);
