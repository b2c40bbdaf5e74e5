// SPDX-License-Identifier: GPL-3.0-or-later
// Paint time of the whole waveform window at 1920 × 1080 against the frame's floor (one
// fill of the off-screen image and one copy of it), for the demo capture, a capture in
// which every signal toggles at every sample, and a compressed capture of very long runs.
// The window draws straight into the screen's image with its cache of the ruler and the
// name column, and so do these paints; the plain pictures go through a frame and its copy.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "decode/DenseTraffic.h"  // tests/decode
#include "display/DecodedRowDrawer.h"
#include "display/WaveformScene.h"  // tests/display
#include "ui/display/QPainterCanvas.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Thread CPU time: other programs on the machine then do not count against the paint.
double Now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may already be gone at exit.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// The frame starts on a page, the screen half a page into one. A frame of 1920 × 1080 is a
// whole number of pages, so two images made one after the other would lie 16 bytes apart
// modulo a page; there the C library's large copy runs many times slower on some
// processors (4.5 ms instead of 0.45 ms per frame, seen on an AMD EPYC), and that accident
// of the heap, not the drawing, would decide both the paints and the floor.
constexpr std::size_t kPage = 4096;
enum class Place : std::size_t { Frame = 0, Screen = kPage / 2 };

QImage Image(Place place) {
    const std::size_t offset = static_cast<std::size_t>(place);
    const std::size_t bytes = std::size_t{kWidth} * kHeight * 4;
    auto* block =
        static_cast<uchar*>(std::aligned_alloc(kPage, (bytes + offset + kPage - 1) / kPage * kPage));
    return QImage(block + offset, kWidth, kHeight, kWidth * 4, QImage::Format_RGB32, std::free, block);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// What every frame costs at least: fill the off-screen image, copy it once to the screen's.
void FillAndCopy(QImage& frame, QImage& screen) {
    frame.fill(Qt::black);
    QPainter p(&screen);
    p.drawImage(0, 0, frame);
}

// The floor measured right after a paint, so that both meet the same machine load; the
// ratio of a case is the median of these per-pair ratios.
struct FloorPairs {
    QImage frame = Image(Place::Frame);
    QImage screen = Image(Place::Screen);
    std::vector<double> floors;
    std::vector<double> ratios;

    void After(double paintSeconds) {
        const double a = Now();
        FillAndCopy(frame, screen);
        const double floor = Now() - a;
        floors.push_back(floor);
        ratios.push_back(paintSeconds / floor);
    }
    void Report(benchmark::State& state) const {
        state.counters["floor_ms"] = Median(floors) * 1e3;
        state.counters["ratio"] = Median(ratios);
    }
};

enum class Zoom { All, TwoPixelsPerSample, Widest };

void PaintWindow(benchmark::State& state, scene::CaptureKind kind, Zoom zoom, bool fastSpans) {
    App();
    scene::Scene s(kWidth, kHeight, kind);
    if (zoom == Zoom::TwoPixelsPerSample) {
        s.doc->hardware.rateIndex = 4;  // 20 ns per sample
        s.doc->display.zoomTime = 6;    // 1 µs per division: 2 pixels per sample
        s.shown.cursor = 1024;
    } else if (zoom == Zoom::Widest) {
        s.doc->display.zoomTime = 29;  // 50 s per division
    }
    QImage frame = Image(Place::Frame), screen = Image(Place::Screen);
    std::vector<double> times;
    FloorPairs floor;
    display::PaintCache cache;  // as the window keeps it; the plain pictures draw everything
    for (auto _ : state) {
        const double a = Now();
        if (fastSpans) {
            // As the window paints: straight into the screen's image, no frame copied.
            display::QPainterCanvas canvas(screen, true, &cache);
            display::PaintWaveform(canvas, s.layout, s.Inputs());
        } else {
            {
                display::QPainterCanvas canvas(frame, false);
                display::PaintWaveform(canvas, s.layout, s.Inputs());
            }
            QPainter p(&screen);
            p.drawImage(0, 0, frame);
            p.end();
        }
        const double seconds = Now() - a;
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        floor.After(seconds);
    }
    state.counters["median_ms"] = Median(times) * 1e3;
    floor.Report(state);
    state.counters["px_per_sample"] = s.layout.PixelsPerSample();
}

// Rows I2C, RS232 and SPI MOSI over a capture dense with their traffic, below one collapsed
// bus. With `decodeEachPaint` the kept results are dropped and the rows decoded again before
// every paint, which is what a new capture costs, and what painting cost while the rows were
// decoded at every paint.
void PaintDecodedRows(benchmark::State& state, bool decodeEachPaint) {
    App();
    scene::Scene s(kWidth, kHeight, scene::CaptureKind::Demo, false);
    CLADoc& doc = *s.doc;
    doc.rows.items[0].expanded = 0;
    fixture::CaptureFixture f;
    fixture::DenseI2C(f, 0, 2);
    fixture::DenseSPI(f, 4, 6, 8);
    fixture::DenseRS232(f, 10, 3);  // 256000 baud at 800 KS/s: 3 samples per bit
    doc.Capture().Edit([&](CaptureBuffer& c) { c.words = f.buffer.words; });
    doc.decoders.spi.clockSignal = 4;
    doc.decoders.spi.csSignal = 6;
    doc.decoders.spi.dataSignal = {8, 12};
    doc.decoders.spi.channelEnabled = {1, 0};
    doc.decoders.rs232.signal = 10;
    doc.decoders.rs232.baudIndex = 15;
    for (int kind : {kDecoderI2C, kDecoderRS232, kDecoderSPI}) doc.SetDecoderEnabled(kind, 1);
    s.shown = doc.Capture().Snapshot();
    s.layout.ZoomAll(s.TimeBase());

    auto results = std::make_unique<DecodedResults>();
    // Decoded after the capture, as the document decodes the capture shown; paints only read.
    const auto decode = [&] {
        results->DecodeRows(s.shown, doc.decoders, doc.rows, s.TimeBase().samplePeriod);
    };
    decode();
    display::DecodedRowDrawer drawer(doc.decoders, *results);
    display::PaintInputs inputs = s.Inputs();
    inputs.decoded = &drawer;
    QImage screen = Image(Place::Screen);
    display::PaintCache cache;
    {
        display::QPainterCanvas canvas(screen, true, &cache);
        display::PaintWaveform(canvas, s.layout, inputs);
    }
    std::uint64_t decodes = 0, counted = results->DecodeCount();
    std::vector<double> times;
    FloorPairs floor;
    for (auto _ : state) {
        if (decodeEachPaint) {
            decodes += results->DecodeCount() - counted;
            *results = DecodedResults{};
            counted = 0;
        }
        const double a = Now();
        if (decodeEachPaint) decode();
        {
            display::QPainterCanvas canvas(screen, true, &cache);
            display::PaintWaveform(canvas, s.layout, inputs);
        }
        const double seconds = Now() - a;
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        floor.After(seconds);
    }
    decodes += results->DecodeCount() - counted;
    state.counters["median_ms"] = Median(times) * 1e3;
    floor.Report(state);
    state.counters["decoded_rows"] = static_cast<double>(doc.rows.items.size() - 1);
    state.counters["decodes_per_paint"] =
        static_cast<double>(decodes) / static_cast<double>(std::max<std::size_t>(1, times.size()));
}

void BM_PaintDecodedRows(benchmark::State& s) {
    PaintDecodedRows(s, false);
}
void BM_PaintDecodedRowsDecodingEachPaint(benchmark::State& s) {
    PaintDecodedRows(s, true);
}

void BM_Floor(benchmark::State& state) {
    App();
    QImage frame = Image(Place::Frame), screen = Image(Place::Screen);
    std::vector<double> times;
    for (auto _ : state) {
        const double a = Now();
        FillAndCopy(frame, screen);
        times.push_back(Now() - a);
    }
    state.counters["floor_ms"] = Median(times) * 1e3;
}

void BM_PaintDemo(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::Demo, Zoom::All, true);
}
void BM_PaintBusy(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::Busy, Zoom::All, true);
}
void BM_PaintBusy2px(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::Busy, Zoom::TwoPixelsPerSample, true);
}
void BM_PaintCompressedLongRuns(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::CompressedLongRuns, Zoom::All, true);
}
void BM_PaintCompressedLongRunsWidest(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::CompressedLongRuns, Zoom::Widest, true);
}
void BM_PaintCompressedShortRuns(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::CompressedShortRuns, Zoom::All, true);
}
// The same pictures drawn with QPainter alone, for comparison.
void BM_PaintDemoPlain(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::Demo, Zoom::All, false);
}
void BM_PaintBusyPlain(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::Busy, Zoom::All, false);
}
void BM_PaintBusy2pxPlain(benchmark::State& s) {
    PaintWindow(s, scene::CaptureKind::Busy, Zoom::TwoPixelsPerSample, false);
}

}  // namespace

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDemo)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBusy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBusy2px)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCompressedLongRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCompressedLongRunsWidest)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCompressedShortRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDecodedRows)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDecodedRowsDecodingEachPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDemoPlain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBusyPlain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBusy2pxPlain)->UseManualTime()->Unit(benchmark::kMillisecond);
