// SPDX-License-Identifier: GPL-3.0-or-later
// Rules of the control panel that need no widget: list contents, the rate clamp, typed
// level texts, the Start caption and the overview bar's yellow span.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/SampleRates.h"

namespace display {

inline constexpr int kPanelRateCount = kRateCount;
inline constexpr int kPanelLevelPresetCount = 10;
// Fastest rate a compressed capture allows ("200 MS/s").
inline constexpr int kCompressedFastestRate = 2;

extern const std::array<const char*, kPanelRateCount> kRateTexts;
extern const std::array<const char*, kPanelLevelPresetCount> kLevelPresetTexts;
extern const std::array<const char*, 2> kClockSignalTexts;  // "ACLK", "BCLK"

// Language text ids of the panel's lists and the Start button.
inline constexpr int kTextStart = 10050;
inline constexpr int kTextStop = 10051;
inline constexpr int kTextInnerClock = 10056;
inline constexpr int kTextExternalClock = 10057;
inline constexpr int kTextAuto = 10060;
inline constexpr int kTextNormal = 10061;
inline constexpr int kTextSingle = 10062;

// A compressed capture is raised to at least "200 MS/s"; then 0 … 17.
int ClampRateIndex(int index, bool compressed);

// A typed level in volts: leading and trailing blanks and tabs allowed, "1.65" and "1,65"
// alike; nothing for a text that is not a number, so the level keeps its value.
std::optional<float> ParseLevelText(const std::string& text);
// The message for a typed level text that is not a number (level 0 A, 1 B).
std::string LevelRefusedText(int level, const std::string& text);
// A user voltage as the level list shows it ("%.2f" in the C locale, whatever the user's).
std::string FormatLevelText(float volts);

// Text id of the Start button: Start while nothing runs or waits to run, else Stop.
int StartCaptionId(bool runActive);

// The overview bar's yellow span [x1, x2) over a bar of the given left and width, or
// nothing without samples.
std::optional<std::pair<int, int>> OverviewSpan(int left, int width, std::int64_t cursor, std::int64_t span,
                                                std::int64_t count);

}  // namespace display
