// SPDX-License-Identifier: GPL-3.0-or-later
// The display options of a project: colours, show flags and the zoom level of each time-base mode.
#include "base/DisplaySettings.h"

#include <algorithm>

int DisplaySettings::SetZoom(TimeBaseMode mode, int z) {
    z = std::clamp(z, kMinZoom, kMaxZoom);
    if (mode == kTimeBaseTime)
        zoomTime = z;
    else
        zoomSample = z;
    return z;
}
