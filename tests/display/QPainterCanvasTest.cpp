// SPDX-License-Identifier: GPL-3.0-or-later
// The span-writing canvas draws the same pixels as plain QPainter drawing.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <vector>

#include "WaveformScene.h"
#include "ui/display/QPainterCanvas.h"

using display::QPainterCanvas;

namespace {

// Draws the same content through the span-writing canvas and through plain QPainter calls and
// demands identical pixels. Compare reduces two images to a Diff, the number of unlike pixels and
// the place of the first, which the failure messages print. The tests go from seeded random
// primitives to whole painted windows, at device pixel ratios 1 and 2, and end with the cache for
// the ruler and name column. Both sides of a comparison must receive the same drawing calls, so
// random numbers are replayed from the same seed or drawn once before both canvases use them.
struct Diff {
    int count = 0;
    // Stays at -1, -1 while no difference has been found.
    int x = -1, y = -1;
};

// Both images must have the same size, as the loops take their bounds from the first one.
// Coordinates are device pixels, and the scan runs row by row, so the reported place is the
// leftmost difference in the topmost unlike row.
Diff Compare(const QImage& a, const QImage& b) {
    Diff d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (d.count++ == 0) {
                    d.x = x;
                    d.y = y;
                }
            }
    return d;
}

QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory; without the fill, pixels that neither canvas
    // touches could differ.
    img.fill(Qt::black);
    return img;
}

// The callable runs twice, once per canvas, and so has to issue the same calls each time. The
// inner scopes destroy each canvas before the images are compared.
template <typename Draw>
Diff DrawBoth(int w, int h, Draw draw) {
    QImage fast = Blank(w, h), plain = Blank(w, h);
    {
        QPainterCanvas c(fast, true);
        draw(c);
    }
    {
        QPainterCanvas c(plain, false);
        draw(c);
    }
    return Compare(fast, plain);
}

class CanvasTest : public ::testing::Test {
  protected:
    // Runs once for every suite derived from this class, so an application that already exists is
    // kept. The arguments are static because QGuiApplication refers to argc and argv for as long
    // as it lives.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc, argv);
    }
    // Shared by the derived suites and kept until the process ends, since a later suite may still
    // need it.
    static QGuiApplication* app_;
};
QGuiApplication* CanvasTest::app_ = nullptr;

class PrimitiveTest : public CanvasTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrimitiveTest, SeededRandomPrimitivesMatchQPainter) {
    const int only = GetParam();
    // Each kind gets its own repeatable sequence: kind 3 is seeded with 1237.
    std::mt19937 rng(1234 + only);
    // The range reaches past all four sides of the 200 × 150 image, so many shapes are cut or
    // missed entirely.
    std::uniform_int_distribution<int> coord(-20, 220);
    std::uniform_int_distribution<int> small(0, 6);
    Diff d = DrawBoth(200, 150, [&](display::Canvas& c) {
        // Copying the generator inside the callable leaves the outer one untouched, so the second
        // canvas sees the same numbers as the first.
        std::mt19937 local(rng);
        c.PushClip(display::Rect{5, 7, 190, 140});
        for (int i = 0; i < 3000; ++i) {
            const int kind = only;
            const display::Colour col = display::Rgb(local() & 255, local() & 255, local() & 255);
            // All four coordinates are drawn whatever the kind; the horizontal and vertical cases
            // just leave one unused. The second end may lie left of or above the first, so lines
            // run in both directions.
            int x1 = coord(local), y1 = coord(local), x2 = coord(local), y2 = coord(local);
            switch (kind) {
                case 0:
                    c.SetPen(col, display::PenStyle::Solid);
                    c.DrawLine(x1, y1, x2, y1);
                    break;
                case 1:
                    c.SetPen(col, display::PenStyle::Solid);
                    c.DrawLine(x1, y1, x1, y2);
                    break;
                case 2:
                    c.SetPen(col, display::PenStyle::Dot);
                    c.DrawLine(x1, y1, x1, y2);
                    break;
                case 3:
                    c.SetPen(col, display::PenStyle::Dot);
                    c.DrawLine(x1, y1, x2, y1);
                    break;
                case 4:
                    // Widths are 0 to 54 in steps of 9 and heights 0 to 42 in steps of 7, so empty
                    // rectangles are included.
                    c.FillRect(display::Rect{x1, y1, x1 + small(local) * 9, y1 + small(local) * 7}, col);
                    break;
                case 5:
                    c.SetPixel(x1, y1, col);
                    break;
                case 6:
                    c.SetPen(col, display::PenStyle::Solid);
                    // The + 1 keeps an outline from being empty: widths run from 1 to 31 and
                    // heights from 1 to 25.
                    c.DrawRectOutline(
                        display::Rect{x1, y1, x1 + small(local) * 5 + 1, y1 + small(local) * 4 + 1});
                    break;
                case 7: {
                    // A trace-like chain: steps of 0–2 columns between two levels, edges
                    // back and forth in one column, now and then a slanted piece.
                    c.SetPen(col, display::PenStyle::Solid);
                    std::vector<display::Point> points{{x1, y1}};
                    const int other = y2;
                    for (int k = 0; k < 40; ++k) {
                        display::Point p = points.back();
                        // Of the seven values, 0–2 step sideways, 3–5 jump to the other level and
                        // 6 slants. A step of 0 repeats the point and gives a segment of no
                        // length.
                        const int move = small(local);
                        if (move <= 2)
                            p.x += move;
                        else if (move <= 5)
                            p.y = p.y == other ? y1 : other;
                        else
                            p = {p.x + 3, p.y + 5};
                        points.push_back(p);
                    }
                    c.DrawPolyline(points.data(), points.size());
                    break;
                }
            }
        }
        c.PopClip();
    });
    EXPECT_EQ(d.count, 0) << "first difference at " << d.x << "," << d.y;
}

// 0/1 horizontal and vertical solid lines, 2/3 dotted ones, 4 fills, 5 pixels, 6 outlines,
// 7 polylines.
INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveTest, ::testing::Range(0, 8));

struct SceneCase {
    const char* name;
    scene::CaptureKind kind;
    int zoomShift;  // levels in from Zoom All
};

// The case's name with its spaces as underscores, as test names take it.
std::string SceneTestName(const ::testing::TestParamInfo<SceneCase>& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
}

// Each case paints a whole scene, so rows, ruler and text are compared together rather than one
// primitive at a time.
class WholeWindowTest : public CanvasTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(WholeWindowTest, FastSpansAndColumnMergingDrawTheReferencePicture) {
    const SceneCase& sc = GetParam();
    // Every call builds a fresh scene, because zooming alters the layout and must not carry over
    // into the next rendering.
    auto render = [&](bool fast, bool merge) {
        scene::Scene s(900, 1000, sc.kind);
        for (int i = 0; i < sc.zoomShift; ++i) s.layout.ZoomIn(s.TimeBase());
        QImage img = Blank(900, 1000);
        QPainterCanvas c(img, fast);
        display::PaintWaveform(c, s.layout, s.Inputs(merge));
        return img;
    };
    // Plain drawing without column merging is the reference. The loop covers the other three
    // combinations, so a failure shows whether the spans, the merging or only both together change
    // the picture.
    const QImage reference = render(false, false);
    for (auto [fast, merge] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
        Diff d = Compare(render(fast, merge), reference);
        EXPECT_EQ(d.count, 0) << sc.name << " fast=" << fast << " merge=" << merge << ": first difference at "
                              << d.x << "," << d.y;
    }
}

// The names become test names, so they have to stay unique after spaces turn into underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, WholeWindowTest,
                         ::testing::Values(SceneCase{"demo", scene::CaptureKind::Demo, 0},
                                           SceneCase{"demo zoomed", scene::CaptureKind::Demo, 3},
                                           SceneCase{"busy", scene::CaptureKind::Busy, 0},
                                           SceneCase{"busy zoomed", scene::CaptureKind::Busy, 2},
                                           SceneCase{"compressed", scene::CaptureKind::CompressedLongRuns,
                                                     0}),
                         SceneTestName);

// At a device pixel ratio of 2 the spans and the plain QPainter drawing still agree, device
// pixel by device pixel, slanted lines and text included.
QImage BlankAt(int w, int h, int scale) {
    // The image has scale × scale device pixels per logical pixel. With the ratio set, painting
    // uses logical coordinates while pixel(), width() and height() still count device pixels.
    QImage img(w * scale, h * scale, QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::black);
    return img;
}

class ScaledPrimitiveTest : public CanvasTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScaledPrimitiveTest, SpansMatchQPainterAtRatio2) {
    const int kind = GetParam();
    auto draw = [kind](display::Canvas& c) {
        // Seeded inside the callable, so both canvases replay the same sequence.
        std::mt19937 rng(99 + kind);
        std::uniform_int_distribution<int> coord(-20, 220);
        std::uniform_int_distribution<int> small(0, 6);
        c.PushClip(display::Rect{5, 7, 190, 140});
        for (int i = 0; i < 1500; ++i) {
            const display::Colour col = display::Rgb(rng() & 255, rng() & 255, rng() & 255);
            const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
            const display::PenStyle style = kind == 1 ? display::PenStyle::Dot : display::PenStyle::Solid;
            c.SetPen(col, style);
            switch (kind) {
                case 0:
                case 1:
                    // Odd rounds draw a horizontal line to x2, even rounds a vertical one to y2.
                    c.DrawLine(x1, y1, i % 2 ? x2 : x1, i % 2 ? y1 : y2);
                    break;
                // With y1 = 20 and y2 = 60 the edge goes down from 20 to 60, back up the same
                // column to 23, then slants to (x2 + 5, 69).
                case 2: {
                    // A trace: levels, edges (some running back over the one before) and slants.
                    const display::Point pts[] = {
                        {x1, y1}, {x2, y1}, {x2, y2}, {x2, y1 + 3}, {x2 + 5, y2 + 9}};
                    c.DrawPolyline(pts, std::size(pts));
                    break;
                }
                case 3:
                    c.FillRect(display::Rect{x1, y1, x1 + small(rng) * 9, y1 + small(rng) * 7}, col);
                    c.SetPixel(x2, y2, col);
                    break;
                case 4:
                    c.DrawRectOutline(
                        display::Rect{x1, y1, x1 + small(rng) * 5 + 1, y1 + small(rng) * 4 + 1});
                    break;
                case 5:
                    c.SetTextColour(col);
                    c.DrawText(display::Rect{x1, y1, x1 + 60, y1 + 20}, "A3 0x1F", display::kAlignVCenter);
                    break;
            }
        }
        c.PopClip();
    };
    QImage fast = BlankAt(200, 150, 2), plain = BlankAt(200, 150, 2);
    {
        QPainterCanvas c(fast, true);
        // The canvas is given no ratio as an argument and has to take it from the image.
        EXPECT_EQ(c.Scale(), 2);
        draw(c);
    }
    {
        QPainterCanvas c(plain, false);
        draw(c);
    }
    const Diff d = Compare(fast, plain);
    EXPECT_EQ(d.count, 0) << "first difference at " << d.x << "," << d.y;
}

// 0 solid and 1 dotted horizontal and vertical lines, 2 traces, 3 fills and pixels, 4 outlines,
// 5 text.
INSTANTIATE_TEST_SUITE_P(Kinds, ScaledPrimitiveTest, ::testing::Range(0, 6));

class RatioTwoWindowTest : public CanvasTest, public ::testing::WithParamInterface<SceneCase> {};

// The window at ratio 2 has the geometry of the window at ratio 1: in the rows of signal
// traces the top-left device pixel of every 2 × 2 block has the colour of the pixel it
// stands for; the lines stay one device pixel wide, so the bottom-right device pixel of every
// block is the wave area's background; and no colour appears there that ratio 1 does not have (no
// blur). Spans and plain QPainter drawing agree at ratio 2 over the whole window.
TEST_P(RatioTwoWindowTest, SameGeometryOneDevicePixelLinesNoBlur) {
    const SceneCase& sc = GetParam();
    constexpr int kW = 900, kH = 1000;
    auto render = [&](int scale, bool fast, std::vector<display::DisplayRow>* rows = nullptr) {
        scene::Scene s(kW, kH, sc.kind);
        for (int i = 0; i < sc.zoomShift; ++i) s.layout.ZoomIn(s.TimeBase());
        QImage img = BlankAt(kW, kH, scale);
        {
            QPainterCanvas c(img, fast);
            display::PaintWaveform(c, s.layout, s.Inputs());
        }
        // Copied after painting, so the rows are those of the picture just drawn; the scene itself
        // ends with this call.
        if (rows) *rows = s.layout.Rows();
        return img;
    };
    std::vector<display::DisplayRow> rows;
    const QImage one = render(1, true, &rows);
    const QImage two = render(2, true);
    ASSERT_EQ(two.width(), 2 * kW);
    ASSERT_EQ(two.height(), 2 * kH);
    const Diff plain = Compare(two, render(2, false));
    EXPECT_EQ(plain.count, 0) << sc.name << ": spans and QPainter differ first at " << plain.x << ","
                              << plain.y;

    // A second scene that is never painted, used only for the wave area's bounds and its
    // background colour.
    scene::Scene probe(kW, kH, sc.kind);
    const display::Rect wave = probe.layout.WaveRect();
    // rgb() returns an opaque value, which is also what pixel() gives for an RGB32 image, so the
    // two can be compared directly.
    const QRgb background = QPainterCanvas::ToQColor(probe.doc->display.waveBackColour).rgb();
    int signalRows = 0, blocks = 0, lit = 0;
    Diff geometry, thick, blur;
    for (const display::DisplayRow& row : rows) {
        // Rows that start above the wave area or run past the bottom edge are left out; pixels
        // below the image could not be read.
        if (row.type != display::kRowSignal || row.y < wave.top || row.y + row.height > kH) continue;
        ++signalRows;
        // Collected per row, so a colour that ratio 1 has only in some other row still counts as
        // new here.
        std::set<QRgb> colours;
        for (int y = row.y; y < row.y + row.height; ++y)
            for (int x = wave.left; x < wave.right; ++x) colours.insert(one.pixel(x, y));
        // Counts a failure and keeps the first place, in ratio 1 coordinates.
        auto note = [](Diff& d, int x, int y) {
            if (d.count++ == 0) {
                d.x = x;
                d.y = y;
            }
        };
        for (int y = row.y; y < row.y + row.height; ++y)
            for (int x = wave.left; x < wave.right; ++x) {
                ++blocks;
                if (one.pixel(x, y) != background) ++lit;
                // Pixel (100, 50) stands for the block from (200, 100) to (201, 101): the first
                // corner must repeat its colour, the last must be background.
                if (two.pixel(2 * x, 2 * y) != one.pixel(x, y)) note(geometry, x, y);
                if (two.pixel(2 * x + 1, 2 * y + 1) != background) note(thick, x, y);
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        if (!colours.count(two.pixel(2 * x + dx, 2 * y + dy))) note(blur, x, y);
            }
    }
    // Without enough rows and lit pixels the three checks below could pass on an empty picture.
    ASSERT_GT(signalRows, 8) << sc.name;
    EXPECT_GT(lit, blocks / 100) << sc.name << ": the rows hold traces";
    EXPECT_EQ(geometry.count, 0) << sc.name << ": first block unlike its pixel at " << geometry.x << ","
                                 << geometry.y;
    EXPECT_EQ(thick.count, 0) << sc.name << ": first line wider than a device pixel at " << thick.x << ","
                              << thick.y;
    EXPECT_EQ(blur.count, 0) << sc.name << ": first new colour at " << blur.x << "," << blur.y;
}

INSTANTIATE_TEST_SUITE_P(Scenes, RatioTwoWindowTest,
                         ::testing::Values(SceneCase{"demo", scene::CaptureKind::Demo, 0},
                                           SceneCase{"demo zoomed", scene::CaptureKind::Demo, 3},
                                           SceneCase{"busy zoomed", scene::CaptureKind::Busy, 2},
                                           SceneCase{"compressed", scene::CaptureKind::CompressedLongRuns,
                                                     0}),
                         SceneTestName);

// Slanted lines written as spans land on QPainter's own pixels: every slope up to 14 pixels
// each way, longer ones at random, as single lines and as the slants of a value box's
// outline, from seeded start points inside the image and beyond it, under clips that cut
// them, at ratios 1 and 2.
TEST_F(CanvasTest, SlantedLinesMatchQPainterForEverySlopeLengthAndClip) {
    constexpr int kW = 60, kH = 50;
    // The whole image, a box in the middle, the left and right parts, a band two rows high, a
    // strip one column wide and a slight inset.
    const display::Rect clips[] = {{0, 0, kW, kH},  {20, 15, 40, 35}, {0, 0, 25, kH},        {27, 0, kW, kH},
                                   {0, 24, kW, 26}, {31, 0, 32, kH},  {3, 2, kW - 1, kH - 3}};
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> start(-3, kW + 2);
    std::uniform_int_distribution<int> longer(-kW, kW);
    // The generator is not reseeded between ratios, so ratio 2 is tried with start points of its
    // own.
    for (int scale : {1, 2}) {
        QImage fast = BlankAt(kW, kH, scale), plain = BlankAt(kW, kH, scale);
        int cases = 0, failed = 0;
        for (const display::Rect& clip : clips) {
            for (int dy = -14; dy <= 14; ++dy) {
                for (int dx = -14; dx <= 14; ++dx) {
                    // Variant 0 is a single line, 1 the same slope within an outline, 2 a single
                    // line with a random slope of up to 60 pixels each way.
                    for (int variant = 0; variant < 3; ++variant) {
                        int ex = dx, ey = dy;
                        if (variant == 2) {
                            ex = longer(rng);
                            ey = longer(rng);
                        }
                        // Horizontal and vertical lines are not slants; the primitive tests cover
                        // them.
                        if (ex == 0 || ey == 0) continue;
                        // The vertical start is scaled to the image height: -3 to 62 becomes -2 to
                        // 51, just past both edges.
                        const display::Point a{start(rng), start(rng) * kH / kW};
                        const display::Point b{a.x + ex, a.y + ey};
                        // A box's outline: a slant up, a level, a slant down.
                        const display::Point box[] = {a, b, {b.x + 7, b.y}, {b.x + 7 + ex, a.y}};
                        auto draw = [&](display::Canvas& c) {
                            c.PushClip(clip);
                            c.SetPen(display::Rgb(200, 100, 50), display::PenStyle::Solid);
                            if (variant == 1)
                                c.DrawPolyline(box, std::size(box));
                            else
                                c.DrawLine(a.x, a.y, b.x, b.y);
                            c.PopClip();
                        };
                        // The two images are reused for every case, so traces of the previous one
                        // have to be wiped first.
                        fast.fill(Qt::black);
                        plain.fill(Qt::black);
                        {
                            QPainterCanvas c(fast, true);
                            draw(c);
                        }
                        {
                            QPainterCanvas c(plain, false);
                            draw(c);
                        }
                        ++cases;
                        // Whole-image equality settles the usual case; the pixel scan runs only to
                        // locate a difference.
                        if (fast == plain) continue;
                        const Diff d = Compare(fast, plain);
                        // Only the first five failures are reported in detail, while the count
                        // goes on for the summary.
                        if (++failed <= 5)
                            ADD_FAILURE()
                                << "ratio " << scale << ", line " << a.x << "," << a.y << " to " << b.x << ","
                                << b.y << (variant == 1 ? " (outline)" : "") << ", clip " << clip.left << ","
                                << clip.top << "," << clip.right << "," << clip.bottom << ": " << d.count
                                << " pixels differ, first at " << d.x << "," << d.y;
                    }
                }
            }
        }
        EXPECT_EQ(failed, 0) << "of " << cases << " cases at ratio " << scale;
        // The short slopes alone give 28 × 28 × 2 × 7 = 10976 cases, so the bound also requires
        // the random long lines to have run.
        EXPECT_GT(cases, 12000);
    }
}

// The ruler and the name column put back from the last paint draw the pixels a paint
// without the cache draws, after a change of each thing drawn in them and at ratio 2; and
// an unchanged paint does put them back.
TEST_F(CanvasTest, CachedRulerAndNamesDrawTheUncachedPicture) {
    constexpr int kW = 700, kH = 600;
    scene::Scene s(kW, kH, scene::CaptureKind::Demo);
    display::PaintInputs inputs = s.Inputs();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes act by reference on one scene and one set of inputs, and they add up: each is
    // painted on top of those before it, and the second ratio starts from the state the first one
    // left.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"signal name", [&] { s.doc->signalTable.SetSignalName(3, "Renamed signal"); }},
        {"bus name", [&] { s.doc->signalTable.buses[0].SetBusName("Bus renamed"); }},
        {"live levels", [&] { inputs.liveLevels = 0x1'5555'5555ull; }},
        {"bus collapsed",
         [&] {
             // The field is written directly, so MarkChanged has to announce the edit to whatever
             // depends on the list.
             s.doc->rows.items[1].expanded = 0;
             s.doc->rows.MarkChanged();
         }},
        {"scroll", [&] { s.layout.SetFirstVisibleRow(2); }},
        {"zoom", [&] { s.layout.ZoomIn(inputs.timeBase); }},
        {"cursor", [&] { s.shown.cursor += 37; }},
        {"time base", [&] { inputs.timeBase.externalClock = !inputs.timeBase.externalClock; }},
        {"name column width", [&] { s.layout.SetNameColumnWidth(160); }},
        {"window size",
         [&] {
             s.layout.SetClientRect(display::Rect{0, 0, kW - 50, kH - 30});
         }},
    };
    for (int scale : {1, 2}) {
        // A new cache for each ratio, so the hits counted at the end belong to this ratio alone.
        display::PaintCache cache;
        QImage frame = BlankAt(kW, kH, scale);  // kept between paints, as the window keeps its frame
        auto paint = [&](QImage& img, display::PaintCache* c) {
            QPainterCanvas canvas(img, true, c);
            display::PaintWaveform(canvas, s.layout, inputs);
        };
        for (const Change& change : changes) {
            change.apply();
            const display::Rect client = s.layout.ClientRect();
            // Only the window size change alters the client area, and it shrinks both sides at
            // once, so comparing widths is enough. At ratio 2 the window is already 650 wide, and
            // the frame is replaced before its first paint.
            if (frame.width() != client.Width() * scale)
                frame = BlankAt(client.Width(), client.Height(), scale);
            // The first pass paints right after the change and would show stale cached pixels; the
            // second repeats it unchanged and should be served from the cache.
            for (int again = 0; again < 2; ++again) {
                paint(frame, &cache);
                // The comparison image is new and painted with no cache, so nothing from earlier
                // paints can reach it.
                QImage plain = BlankAt(client.Width(), client.Height(), scale);
                paint(plain, nullptr);
                const Diff d = Compare(frame, plain);
                EXPECT_EQ(d.count, 0) << change.what << " at ratio " << scale << (again ? ", unchanged" : "")
                                      << ": first difference at " << d.x << "," << d.y;
            }
        }
        // Every second paint changes nothing: both areas come back from the cache.
        EXPECT_GE(cache.Hits(), 2 * changes.size()) << "ratio " << scale;
    }
}

}  // namespace
