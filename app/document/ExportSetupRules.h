// SPDX-License-Identifier: GPL-3.0-or-later
// The export-on-trigger setup dialog's check of its integer field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

constexpr const char* kExportNeedsInteger = "Please enter an integer.";

// The field's value when the whole text is an optionally signed decimal integer that fits
// 32 bits; nullopt otherwise (also for an empty field).
std::optional<int32_t> ParseIntegerField(const std::string& text);
