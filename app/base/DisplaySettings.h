// SPDX-License-Identifier: GPL-3.0-or-later
// The display options of a project: colours, show flags and the zoom level of each time-base mode.
#pragma once

#include <cstdint>

// Colours are 0x00BBGGRR: red in the low byte.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

constexpr int kZoomLevels = 30;
constexpr int kMinZoom = 0;
constexpr int kMaxZoom = kZoomLevels - 1;
// Fixed light grey standing in for the system's button face.
constexpr uint32_t kButtonFaceColour = Rgb(240, 240, 240);

enum TimeBaseMode : int32_t { kTimeBaseSamples = 0, kTimeBaseTime = 1 };

// A capture taken on the external clock has samples but no sample period: it is shown by
// samples per division, every other one by time per division.
constexpr TimeBaseMode TimeBaseModeOf(bool externalClock) {
    return externalClock ? kTimeBaseSamples : kTimeBaseTime;
}

class DisplaySettings {
  public:
    virtual ~DisplaySettings() = default;

    void ResetDisplay() { *this = DisplaySettings(); }

    // The zoom level of the mode the capture shown is drawn in; setting it clamps to 0 … 29.
    int GetZoom(TimeBaseMode mode) const { return mode == kTimeBaseTime ? zoomTime : zoomSample; }
    int SetZoom(TimeBaseMode mode, int z);

    bool operator==(const DisplaySettings&) const = default;

    uint32_t waveBackColour = Rgb(0, 0, 0);  // in the project file
    uint32_t newRowColour = Rgb(0, 0, 255);  // in the project file
    uint32_t nameTextColour = Rgb(0, 0, 0);
    uint32_t triggerColour = Rgb(255, 0, 0);
    uint32_t rulerColour = kButtonFaceColour;
    uint32_t gridColour = Rgb(150, 150, 150);
    uint32_t furtherColour = Rgb(128, 0, 0);  // kept, not drawn
    int32_t furtherFlag1 = 1;                 // kept, not drawn
    int32_t showGrid = 1;                     // in the project file
    int32_t showTrigger = 1;                  // in the project file
    int32_t furtherFlag2 = 1;                 // kept, not drawn
    int32_t showMark = 1;                     // in the project file
    int32_t showMeasurement = 1;              // in the project file
    float furtherFactor = 0.7f;               // kept, not drawn
    int32_t zoomTime = 1;
    int32_t zoomSample = 5;
};
