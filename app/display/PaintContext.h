// SPDX-License-Identifier: GPL-3.0-or-later
// What every drawing routine of one paint needs: the sources, the time base and the origin.
#pragma once

#include <cstdint>

#include "base/Canvas.h"
#include "base/DisplaySettings.h"
#include "display/WaveformLayout.h"

class CaptureBuffer;
class SignalTable;
class DisplayList;
class DisplaySettings;
class MarkManager;

namespace display {

class DecodedRowHook;

struct PaintContext {
    WaveformLayout& layout;
    const CaptureBuffer& capture;  // the snapshot taken for this paint
    const SignalTable& signalTable;
    const DisplayList& list;
    const DisplaySettings& settings;
    const MarkManager* marks;  // null: no marks
    TimeBaseInput timeBase;
    std::uint64_t liveLevels = 0;
    bool hasData = false;
    DecodedRowHook* decoded = nullptr;
    Colour nameColumnColour = kButtonFaceColour;

    // Set by the ruler pass: pixels per sample and the x of entry 0 in wave-area
    // coordinates (the wave area's top-left corner is (0, 0) while rows are drawn).
    double pixelsPerSample = 0.0;
    double x0 = 0.0;
    // Collapse transitions that fall into one pixel column (same picture, fewer lines).
    bool mergeColumns = true;
};

}  // namespace display
