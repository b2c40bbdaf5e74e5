// SPDX-License-Identifier: GPL-3.0-or-later
// Bus rows: the name cell with its expand box, and the trace in Digital or Analog style.
#include "display/BusRow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/DisplayList.h"
#include "base/DisplaySettings.h"
#include "base/PixelMath.h"
#include "base/SignalTable.h"
#include "base/ValueRun.h"
#include "display/TreeConnector.h"
#include "display/ValueBox.h"

namespace display {

namespace {

constexpr int kExpandBoxOffset = 5;
constexpr int kExpandBoxSide = 10;
constexpr int kConnectorEnd = 25;
constexpr int kBusNameLeft = 27;
constexpr double kAnalogMargin = 0.1;
constexpr double kAnalogSpan = 0.8;

const BusEntry* BusOf(const PaintContext& ctx, const DisplayRow& row) {
    if (row.subject < 0 || row.subject >= static_cast<int>(ctx.signalTable.buses.size())) return nullptr;
    return &ctx.signalTable.buses[row.subject];
}

// The narrowest single character a value text can hold, in the canvas's current font: a
// text rectangle no wider than that can show no value text, so such boxes skip the
// formatting and measuring.
int NarrowestValueCharacter(Canvas& canvas) {
    static const char kCharacters[] = "0123456789ABCDEFbh";
    int narrowest = canvas.MeasureText(std::string(1, kCharacters[0])).width;
    for (const char* c = kCharacters + 1; *c; ++c)
        narrowest = std::min(narrowest, canvas.MeasureText(std::string(1, *c)).width);
    return narrowest;
}

void DrawDigital(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& band,
                 const BusEntry& bus, const ValueRunBuffer& runs, int count) {
    const double w = ctx.pixelsPerSample;
    const double slant = 0.2 * w;
    const int narrowest = NarrowestValueCharacter(canvas);
    double x = ctx.x0;
    for (int i = 0; i < count; ++i) {
        const double xe = x + static_cast<double>(runs[i].length) * w;
        if (xe >= band.left) {
            const bool roomForText = TruncPixel(xe) - TruncPixel(x + slant) > narrowest;
            DrawValueBox(canvas, x, xe, band,
                         roomForText ? FormatBusValue(runs[i].value, bus.format) : std::string(), row.colour,
                         w);
        }
        x = xe;
        if (xe > band.right) break;
    }
}

// One slanted segment over the first sample of each run and one level segment over the
// rest: the picture of a segment per sample, in time bounded by the number of runs.
void DrawAnalog(Canvas& canvas, const PaintContext& ctx, const Rect& band, const BusEntry& bus,
                const ValueRunBuffer& runs, int count) {
    if (count <= 0) return;
    const int members = CountSignals(bus.mask);
    const double full = static_cast<double>(static_cast<std::uint64_t>(std::pow(2.0, members) - 1.0));
    const double scale = full >= 1.0 ? full : 1.0;
    const double h = band.bottom - band.top;
    auto yOf = [&](std::uint64_t v) {
        return TruncPixel((band.bottom - kAnalogMargin * h) -
                          (static_cast<double>(v) / scale) * kAnalogSpan * h);
    };
    const double w = ctx.pixelsPerSample;
    static thread_local std::vector<Point> points;
    points.clear();
    double x = ctx.x0;
    int y = yOf(runs[0].value);
    points.push_back({TruncPixel(x), y});
    x += static_cast<double>(runs[0].length - 1) * w;
    points.push_back({TruncPixel(x), y});
    for (int i = 1; i < count; ++i) {
        x += w;
        y = yOf(runs[i].value);
        points.push_back({TruncPixel(x), y});
        x += static_cast<double>(runs[i].length - 1) * w;
        points.push_back({TruncPixel(x), y});
    }
    canvas.DrawPolyline(points.data(), points.size());
}

}  // namespace

void DrawBusNameCell(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& cell) {
    const double h = cell.bottom - cell.top;
    const int bx = cell.left + kExpandBoxOffset;
    const int by = static_cast<int>(cell.top + 0.5 * h - kExpandBoxOffset);
    const bool expanded = row.item >= 0 && row.item < ctx.list.Count() && ctx.list.items[row.item].expanded;
    DrawExpandBox(canvas, expanded, Rect{bx, by, bx + kExpandBoxSide, by + kExpandBoxSide},
                  ctx.settings.nameTextColour);
    DrawTreeConnector(canvas, Rect{bx + kExpandBoxSide, cell.top, cell.left + kConnectorEnd, cell.bottom},
                      row, ctx.settings.waveBackColour);
    const BusEntry* bus = BusOf(ctx, row);
    if (!bus) return;
    FontScope restore(canvas);
    canvas.SetFont(ctx.layout.NameFont());
    canvas.SetTextColour(ctx.settings.nameTextColour);
    canvas.DrawText(Rect{cell.left + kBusNameLeft, cell.top, cell.right, cell.bottom}, bus->name,
                    kAlignLeft | kAlignVCenter);
}

void DrawBusWaveCell(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& band) {
    const BusEntry* bus = BusOf(ctx, row);
    if (!bus) return;
    canvas.SetPen(row.colour);
    // Kept between rows and paints: a fresh buffer is 64 KB cleared for every row.
    static thread_local ValueRunBuffer runs;
    int count = 0;
    BuildValueRuns(ctx.capture, bus->mask, bus->order, 0, true, runs, count);
    if (bus->style == kStyleDigital) {
        DrawDigital(canvas, ctx, row, band, *bus, runs, count);
    } else {
        DrawAnalog(canvas, ctx, band, *bus, runs, count);
    }
}

}  // namespace display
