// SPDX-License-Identifier: GPL-3.0-or-later
// The value box outline, the text-fits rule and the idle line.
#include <gtest/gtest.h>

#include "base/RecordingCanvas.h"
#include "display/ValueBox.h"

using display::Font;
using display::Point;
using display::RecordingCanvas;
using display::Rect;
using Op = RecordingCanvas::Op;

namespace {

std::vector<Point> OutlinePoints(const RecordingCanvas& canvas) {
    std::vector<Point> pts;
    for (const auto& c : canvas.Of(Op::Line)) {
        if (pts.empty()) pts.push_back({c.r.left, c.r.top});
        pts.push_back({c.r.right, c.r.bottom});
    }
    return pts;
}

TEST(DrawValueBox, OutlineFollowsTheSlantOfTheZoom) {
    struct Case {
        double a, b, pps;
        std::vector<Point> expected;
    };
    const Rect row{0, 100, 500, 150};  // h = 50: yTop 110, yMid 125, yBot 140
    const std::vector<Case> cases = {
        // w = 50: slant 10 pixels.
        {20.0, 220.0, 50.0, {{20, 125}, {30, 110}, {210, 110}, {220, 125}, {210, 140}, {30, 140}, {20, 125}}},
        // w = 2: slant 0.4 pixel, edges truncate to almost vertical.
        {20.5, 40.9, 2.0, {{20, 125}, {20, 110}, {40, 110}, {40, 125}, {40, 140}, {20, 140}, {20, 125}}},
        // Narrower than twice the slant: the slanted edges cross, no special case.
        {100.0,
         105.0,
         50.0,
         {{100, 125}, {110, 110}, {95, 110}, {105, 125}, {95, 140}, {110, 140}, {100, 125}}},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        display::DrawValueBox(canvas, c.a, c.b, row, "", 0, c.pps);
        EXPECT_EQ(OutlinePoints(canvas), c.expected) << "a=" << c.a << " b=" << c.b;
        EXPECT_TRUE(canvas.Of(Op::Text).empty());
        EXPECT_TRUE(canvas.Of(Op::Fill).empty());
    }
}

TEST(DrawValueBox, TextOnlyWhenTheRectangleIsWiderThanTheMeasuredText) {
    // Default font height 13, 6 px per character at height 10: 7 px per character, "ABh" = 21 px.
    const Rect row{0, 0, 1000, 30};  // yTop 6, yBot 24
    struct Case {
        double b;
        bool shown;
    };
    // Text rectangle runs from trunc(a + s) = 10 to trunc(b).
    for (const Case c :
         {Case{30.0, false}, Case{31.0, false}, Case{31.9, false}, Case{32.0, true}, Case{200.0, true}}) {
        RecordingCanvas canvas;
        const Font before = canvas.CurrentFont();
        display::DrawValueBox(canvas, 10.0, c.b, row, "ABh", display::Rgb(1, 2, 3), 0.0);
        auto texts = canvas.Of(Op::Text);
        ASSERT_EQ(texts.size(), c.shown ? 1u : 0u) << "b=" << c.b;
        if (c.shown) {
            EXPECT_EQ(texts[0].r, (Rect{10, 6, static_cast<int>(c.b), 24}));
            EXPECT_EQ(texts[0].text, "ABh");
            EXPECT_EQ(texts[0].colour, display::Rgb(1, 2, 3));
            EXPECT_EQ(texts[0].font, (Font{"Arial", 18, display::kFontWeightNormal}));
            EXPECT_EQ(texts[0].align, display::kAlignHCenter | display::kAlignVCenter);
        }
        EXPECT_EQ(canvas.CurrentFont(), before);
    }
}

TEST(DrawValueBox, FitIsMeasuredInTheFontHeldBeforeTheBoxFont) {
    // A small surface font lets the text appear although the box font would be wider.
    RecordingCanvas canvas(6, Font{"Small", 5, display::kFontWeightNormal});  // 3 px per character
    display::DrawValueBox(canvas, 0.0, 20.0, Rect{0, 0, 100, 100}, "ABCDEF", 0, 0.0);
    EXPECT_EQ(canvas.Of(Op::Text).size(), 1u);
}

TEST(DrawValueBox, TextOfABoxFarWiderThanTheScreenStaysCentredOnTheBox) {
    // Deep in a long run the box reaches billions of pixels beyond both edges of the wave
    // area; its text belongs at the box's centre, and is out of sight when that is.
    struct Case {
        double a, b;
        bool shown;
        int centre;
    };
    for (const Case c :
         {Case{-4e9, 4e9 + 1000.0, true, 500}, Case{-1e12, 1e12 + 600.0, true, 300},
          Case{-3e9, 300.0, false, 0}, Case{-5e9, -4e9, false, 0}, Case{700.0, 1e10, false, 0}}) {
        RecordingCanvas canvas;
        display::DrawValueBox(canvas, c.a, c.b, Rect{0, 0, 1000, 30}, "ABh", 0, 0.0);
        const auto texts = canvas.Of(Op::Text);
        ASSERT_EQ(texts.size(), c.shown ? 1u : 0u) << "a=" << c.a << " b=" << c.b;
        if (c.shown) {
            EXPECT_NEAR((texts[0].r.left + texts[0].r.right) / 2.0, c.centre, 1.0) << "a=" << c.a;
        }
    }
}

TEST(DrawIdleLine, MidHeightBetweenTruncatedEnds) {
    RecordingCanvas canvas;
    display::DrawIdleLine(canvas, 3.7, 99.2, Rect{0, 10, 50, 33});
    auto lines = canvas.Of(Op::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].r, (Rect{3, 21, 99, 21}));
}

}  // namespace
