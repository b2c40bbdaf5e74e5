// SPDX-License-Identifier: GPL-3.0-or-later
// Documents and captures for the display tests and the paint benchmark.
#pragma once

#include <cstdint>
#include <memory>

#include "display/WaveformLayout.h"
#include "display/WaveformPainter.h"
#include "document/CLADoc.h"

namespace scene {

enum class CaptureKind { Demo, Busy, CompressedLongRuns, CompressedShortRuns };

// The new-project document (one analog bus of all 34 signals) plus a digital bus of all
// 34 signals shown expanded and four more buses in Digital and Analog style.
inline void AddBenchmarkBuses(CLADoc& doc) {
    auto& buses = doc.signalTable.buses;
    SignalTable::AddBus(buses, kSignalBitsMask, kLsbOnTop, kStyleDigital, kFormatHex);
    SignalTable::AddBus(buses, 0x0000'00FCull, kLsbOnTop, kStyleDigital, kFormatHex);
    SignalTable::AddBus(buses, 0x0000'FF00ull, kMsbOnTop, kStyleAnalog, kFormatDecimal);
    SignalTable::AddBus(buses, 0x0FFF'0000ull, kLsbOnTop, kStyleDigital, kFormatBinary);
    SignalTable::AddBus(buses, 0x3'F000'0000ull, kLsbOnTop, kStyleAnalog, kFormatHex);
    doc.SyncRowsWithBuses();
    doc.rows.items[1].expanded = 1;
    for (std::size_t i = 2; i < doc.rows.items.size(); ++i) doc.rows.items[i].height = 40;
    doc.rows.MarkChanged();
}

inline void FillDemo(CaptureBuffer& c) {
    // The demo pattern: a sine coded as a 34-bit number, 100 samples per period.
    for (int i = 0; i < kCaptureWords; ++i) {
        const double v = (std::sin((i % 100) * 0.01 * 6.2831852) + 1.0) * ((uint64_t{1} << 33) - 1);
        c.words[i] = static_cast<uint64_t>(std::floor(v));
    }
    c.compressed = 0;
}

inline void FillBusy(CaptureBuffer& c) {
    for (int i = 0; i < kCaptureWords; ++i) c.words[i] = (i & 1) ? kSignalBitsMask : 0;
    c.compressed = 0;
}

// The demo's values as 1024 pairs; each stands for billions of samples, or for one.
inline void FillCompressed(CaptureBuffer& c, bool longRuns) {
    for (int p = 0; p < kCapturePairs; ++p) {
        const double v = (std::sin((p % 100) * 0.01 * 6.2831852) + 1.0) * ((uint64_t{1} << 33) - 1);
        c.words[2 * p] = static_cast<uint64_t>(std::floor(v));
        c.words[2 * p + 1] = longRuns ? 0xFFFF'FFFFull - static_cast<uint64_t>(p % 7) : 0;
    }
    c.compressed = 1;
}

inline void FillCapture(CLADoc& doc, CaptureKind kind) {
    doc.Capture().Edit([kind](CaptureBuffer& c) {
        switch (kind) {
            case CaptureKind::Demo:
                FillDemo(c);
                break;
            case CaptureKind::Busy:
                FillBusy(c);
                break;
            case CaptureKind::CompressedLongRuns:
                FillCompressed(c, true);
                break;
            case CaptureKind::CompressedShortRuns:
                FillCompressed(c, false);
                break;
        }
        c.triggerSample = c.compressed ? 0 : 1024;  // a compressed capture has no pre-trigger
    });
    doc.Capture().hasData = 1;
}

// A document, its capture copy and a layout of the given client size, laid out as the
// view does after the first capture (Zoom All).
struct Scene {
    std::unique_ptr<CLADoc> doc = std::make_unique<CLADoc>();
    CaptureBuffer shown;
    display::WaveformLayout layout;

    Scene(int width, int height, CaptureKind kind, bool extraBuses = true) {
        doc->NewDocumentDefaults();
        if (extraBuses) AddBenchmarkBuses(*doc);
        FillCapture(*doc, kind);
        shown = doc->Capture().Snapshot();
        display::WaveformSources s{&shown, &doc->signalTable, &doc->rows, &doc->display, &doc->marks};
        layout.SetSources(s);
        layout.SetClientRect(display::Rect{0, 0, width, height});
        layout.ZoomAll(TimeBase());
    }
    display::TimeBaseInput TimeBase() const {
        return display::TimeBaseInput{doc->hardware.SamplePeriod(), doc->hardware.externalClock.load() != 0};
    }
    display::PaintInputs Inputs(bool merge = true) const {
        display::PaintInputs in;
        in.timeBase = TimeBase();
        in.liveLevels = 0x2'AAAA'AAAAull;
        in.mergeColumns = merge;
        return in;
    }
};

}  // namespace scene
