// SPDX-License-Identifier: GPL-3.0-or-later
// The display options of a project: colours, show flags, zoom levels and time-base mode.
#include "base/DisplaySettings.h"

#include <algorithm>

int DisplaySettings::SetZoom(int z) {
    z = std::clamp(z, kMinZoom, kMaxZoom);
    if (timeBaseMode == kTimeBaseTime)
        zoomTime = z;
    else
        zoomSample = z;
    return z;
}
