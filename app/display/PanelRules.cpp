// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel's rules.
#include "display/PanelRules.h"

#include <algorithm>
#include <limits>

#include "base/NumberText.h"

namespace display {

namespace {
// Supplies the panel's list texts and works out its rate index, level texts, Start caption and
// overview span from the arguments alone, with no state kept between calls. Typed level text goes
// through ParseLevelText; when that returns nothing, LevelRefusedText words the message.
constexpr int kLevelDecimals = 2;
}  // namespace

const std::array<const char*, kPanelRateCount> kRateTexts = kRateNames;

// The array size is fixed by kPanelLevelPresetCount: removing a text without lowering that count
// would leave a null pointer at the end.
const std::array<const char*, kPanelLevelPresetCount> kLevelPresetTexts = {
    "CMOS (2.50V)",     "TTL (2.60V)",      "LVCOMS (1.65V)",   "LVTTL (1.75V)",  "1.5V I/O (0.98V)",
    "1.8V I/O (1.17V)", "2.5V I/O (1.70V)", "3.3V PCI (1.65V)", "5V PCI (2.00V)", "RS232 (-1.00V)"};

const std::array<const char*, 2> kClockSignalTexts = {"ACLK", "BCLK"};

int ClampRateIndex(int index, bool compressed) {
    // A higher index is a slower rate, so a compressed capture at index 0 moves to 2, while an
    // uncompressed one stays at 0.
    if (compressed) index = std::max(index, kCompressedFastestRate);
    return std::clamp(index, 0, kPanelRateCount - 1);
}

std::optional<float> ParseLevelText(const std::string& text) {
    const std::optional<double> value = shell::ParseDecimalText(text);
    if (!value) return std::nullopt;
    // Beyond a float's range is still far outside the levels' range, which clamps it.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // The clamp has to precede the cast, since converting a double outside float's range is
    // undefined.
    return static_cast<float>(std::clamp(*value, -kFloatMax, kFloatMax));
}

std::string LevelRefusedText(int level, const std::string& text) {
    return std::string(level == 0 ? "Level A" : "Level B") + ": \"" + text +
           "\" is not a number. Type the threshold in volts, for example 1.65; the level stays as it was.";
}

std::string FormatLevelText(float volts) {
    return shell::FormatFixed(static_cast<double>(volts), kLevelDecimals);
}

int StartCaptionId(bool runActive) {
    return runActive ? kTextStop : kTextStart;
}

std::optional<std::pair<int, int>> OverviewSpan(int left, int width, std::int64_t cursor, std::int64_t span,
                                                std::int64_t count) {
    if (count <= 0) return std::nullopt;
    // The span starts half its length before the cursor. With left 0, width 256, cursor 512, span
    // 128 and count 1024, the start is 448, f is 0.4375 and the result is {112, 144}. Neither end
    // is held to the bar: cursor 0 gives x1 = -16.
    const float f = static_cast<float>(static_cast<std::int64_t>(static_cast<double>(cursor) - 0.5 * span)) /
                    static_cast<float>(count);
    const float x1 = static_cast<float>(left) + static_cast<float>(width) * f;
    const float x2 = x1 + static_cast<float>(width) * static_cast<float>(span) / static_cast<float>(count);
    return std::pair<int, int>{static_cast<int>(x1), static_cast<int>(x2)};
}

}  // namespace display
