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
// The bus row's Display Format, Display Order and Display Style choices.
constexpr int kTextMenuBinary = 30913;
constexpr int kTextMenuDecimal = 30914;
constexpr int kTextMenuHex = 30915;
constexpr int kTextMenuMsbOnTop = 30916;
constexpr int kTextMenuLsbOnTop = 30917;
constexpr int kTextMenuAnalog = 30918;
constexpr int kTextMenuDigital = 30919;

}  // namespace display
