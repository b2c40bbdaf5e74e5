// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-alone document parts wired to a WaveformLayout, for the layout and painter tests.
#pragma once

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "base/DisplaySettings.h"
#include "base/SignalTable.h"
#include "decode/MarkManager.h"
#include "display/WaveformLayout.h"

struct LayoutFixture {
    CaptureBuffer capture;
    SignalTable signals;
    DisplayList list;
    DisplaySettings settings;
    MarkManager marks;
    display::WaveformLayout layout;

    // A 1100 × 600 window; W = 100, so the ruler and wave area run from x 100 to 1100 and
    // xc = 600. Buses are added by the tests.
    LayoutFixture() {
        signals.ClearBuses();
        list.Clear();
        marks.SetSources(nullptr, &signals);  // the painting reads `capture` from its sources
        marks.marks.clear();
        layout.SetSources(display::WaveformSources{&capture, &signals, &list, &settings, &marks});
        layout.SetClientRect(display::Rect{0, 0, 1100, 600});
    }

    // Appends a bus and its display item; returns the item index.
    int AddBus(uint64_t mask, uint8_t order = kLsbOnTop, uint8_t style = kStyleDigital, int height = 30,
               bool expanded = false, uint32_t colour = Rgb(0, 255, 0)) {
        SignalTable::AddBus(signals.buses, mask, order, style, kFormatHex);
        list.Insert(kItemBus, signals.buses.back().id, -1, height, 0, colour, expanded ? 1 : 0);
        return list.Count() - 1;
    }

    void Rebuild() {
        list.MarkChanged();
        layout.RebuildRows(layout.NamesRect());
    }

    // Pixels per sample 2 in sample mode (50 samples per division) and the origin of the cursor.
    void TwoPixelsPerSample(int64_t cursor) {
        capture.cursor = cursor;
        settings.zoomSample = 5;
        layout.ComputeTimeBase(display::TimeBaseInput{1e-8, true});
        layout.ComputeViewOrigin();
    }
};
