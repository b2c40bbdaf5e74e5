// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of the document as the waveform window reads and drags them.
#pragma once

#include <cstdint>
#include <string>

#include "base/Canvas.h"

class MarkManager;

namespace display {

int MarkCount(const MarkManager* marks);
// Index i is in 0 … MarkCount − 1.
std::int64_t MarkPosition(const MarkManager& marks, int i);
void SetMarkPosition(MarkManager& marks, int i, std::int64_t position);
Colour MarkColour(const MarkManager& marks, int i);
std::string MarkName(const MarkManager& marks, int i);
// The ruler's and the marks' time text.
std::string TimeText(double seconds);

}  // namespace display
