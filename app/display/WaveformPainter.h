// SPDX-License-Identifier: GPL-3.0-or-later
// One paint of the waveform window: background, ruler, name column, wave area, trigger, marks.
#pragma once

#include <cstdint>

#include "base/Canvas.h"
#include "base/DisplaySettings.h"
#include "display/PaintContext.h"
#include "display/WaveformLayout.h"

namespace display {

struct PaintInputs {
    TimeBaseInput timeBase;
    std::uint64_t liveLevels = 0;
    DecodedRowHook* decoded = nullptr;
    bool mergeColumns = true;
    Colour nameColumnColour = kButtonFaceColour;  // the window's surroundings
};

// Paints the whole client rectangle of `layout`. Its sources' capture must be a snapshot
// taken for this paint (SharedCapture::Snapshot) so that no paint sees half a capture.
// Returns false, drawing nothing, when called while another paint is running.
bool PaintWaveform(Canvas& canvas, WaveformLayout& layout, const PaintInputs& inputs);

// Draws one row's band in the wave area (wave-area coordinates).
void DrawRowWave(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& band);

}  // namespace display
