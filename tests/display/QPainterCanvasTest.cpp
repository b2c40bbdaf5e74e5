// The span-writing canvas draws the same pixels as plain QPainter drawing.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <random>

#include "WaveformScene.h"
#include "ui/display/QPainterCanvas.h"

using display::QPainterCanvas;

namespace {

struct Diff {
    int count = 0;
    int x = -1, y = -1;
};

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
    img.fill(Qt::black);
    return img;
}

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
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc, argv);
    }
    static QGuiApplication* app_;
};
QGuiApplication* CanvasTest::app_ = nullptr;

class PrimitiveTest : public CanvasTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrimitiveTest, SeededRandomPrimitivesMatchQPainter) {
    const int only = GetParam();
    std::mt19937 rng(1234 + only);
    std::uniform_int_distribution<int> coord(-20, 220);
    std::uniform_int_distribution<int> small(0, 6);
    Diff d = DrawBoth(200, 150, [&](display::Canvas& c) {
        std::mt19937 local(rng);
        c.PushClip(display::Rect{5, 7, 190, 140});
        for (int i = 0; i < 3000; ++i) {
            const int kind = only;
            const display::Colour col = display::Rgb(local() & 255, local() & 255, local() & 255);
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
                    c.FillRect(display::Rect{x1, y1, x1 + small(local) * 9, y1 + small(local) * 7}, col);
                    break;
                case 5:
                    c.SetPixel(x1, y1, col);
                    break;
                case 6:
                    c.SetPen(col, display::PenStyle::Solid);
                    c.DrawRectOutline(
                        display::Rect{x1, y1, x1 + small(local) * 5 + 1, y1 + small(local) * 4 + 1});
                    break;
            }
        }
        c.PopClip();
    });
    EXPECT_EQ(d.count, 0) << "first difference at " << d.x << "," << d.y;
}

// 0/1 horizontal and vertical solid lines, 2/3 dotted ones, 4 fills, 5 pixels, 6 outlines.
INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveTest, ::testing::Range(0, 7));

struct SceneCase {
    const char* name;
    scene::CaptureKind kind;
    int zoomShift;  // levels in from Zoom All
};

class WholeWindowTest : public CanvasTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(WholeWindowTest, FastSpansAndColumnMergingDrawTheReferencePicture) {
    const SceneCase& sc = GetParam();
    auto render = [&](bool fast, bool merge) {
        scene::Scene s(900, 1000, sc.kind);
        for (int i = 0; i < sc.zoomShift; ++i) s.layout.ZoomIn();
        QImage img = Blank(900, 1000);
        QPainterCanvas c(img, fast);
        display::PaintWaveform(c, s.layout, s.Inputs(merge));
        return img;
    };
    const QImage reference = render(false, false);
    for (auto [fast, merge] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
        Diff d = Compare(render(fast, merge), reference);
        EXPECT_EQ(d.count, 0) << sc.name << " fast=" << fast << " merge=" << merge << ": first difference at "
                              << d.x << "," << d.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, WholeWindowTest,
                         ::testing::Values(SceneCase{"demo", scene::CaptureKind::Demo, 0},
                                           SceneCase{"demo zoomed", scene::CaptureKind::Demo, 3},
                                           SceneCase{"busy", scene::CaptureKind::Busy, 0},
                                           SceneCase{"busy zoomed", scene::CaptureKind::Busy, 2},
                                           SceneCase{"compressed", scene::CaptureKind::CompressedLongRuns,
                                                     0}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

}  // namespace
