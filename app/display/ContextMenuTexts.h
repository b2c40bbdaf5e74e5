// SPDX-License-Identifier: GPL-3.0-or-later
// Language text ids of the waveform window's and the measurement bar's context menus; the
// built-in English texts are the menus' own.
#pragma once

namespace display {

constexpr int kTextMenuShowGrid = 30601;
constexpr int kTextMenuShowTrigger = 30602;
constexpr int kTextMenuShowMark = 30603;
constexpr int kTextMenuShowMeasurement = 30604;
constexpr int kTextMenuNewMark = 30605;
constexpr int kTextMenuNewMeasurement = 30606;
constexpr int kTextMenuSetMark = 30607;
constexpr int kTextMenuScrollToMark = 30608;
constexpr int kTextMenuDelete = 30609;
constexpr int kTextMenuProperty = 30610;
constexpr int kTextMenuDisplayFormat = 30611;
constexpr int kTextMenuDisplayOrder = 30612;
constexpr int kTextMenuDisplayStyle = 30613;
constexpr int kTextMenuColor = 30614;
constexpr int kTextMenuShowProperty = 30615;
constexpr int kTextMenuNew = 30616;
constexpr int kTextMenuShowPropertyDots = 30617;

}  // namespace display
