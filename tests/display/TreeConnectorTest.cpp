// SPDX-License-Identifier: GPL-3.0-or-later
// The dotted tree connector and the expand box.
#include <gtest/gtest.h>

#include "base/RecordingCanvas.h"
#include "display/TreeConnector.h"

using display::DisplayRow;
using display::RecordingCanvas;
using display::Rect;
using Op = RecordingCanvas::Op;

namespace {

// Reduces the recorded pixel calls to (left, top) pairs in drawing order, so the comparisons below
// check the order of the dots as well as their places.
std::vector<std::pair<int, int>> Dots(const RecordingCanvas& c) {
    std::vector<std::pair<int, int>> d;
    for (const auto& call : c.Of(Op::Pixel)) d.push_back({call.r.left, call.r.top});
    return d;
}

TEST(DrawTreeConnector, ShapesByRowKind) {
    const Rect g{25, 100, 32, 123};  // yMid 111; last member stops at trunc(123 - 11.5) = 111
    struct Case {
        const char* name;
        DisplayRow row;
        std::vector<std::pair<int, int>> dots;
    };
    DisplayRow bus;
    bus.type = display::kRowBus;
    DisplayRow member;
    member.type = display::kRowSignal;
    member.subRow = 1;
    DisplayRow last = member;
    last.lastSubRow = 1;
    DisplayRow plain;
    plain.type = display::kRowSignal;
    DisplayRow decoded;
    decoded.type = display::kRowDecoded;

    std::vector<std::pair<int, int>> horizontal = {{25, 111}, {27, 111}, {29, 111}, {31, 111}};
    std::vector<std::pair<int, int>> fullDown, halfDown;
    // The bottom edge is exclusive too: y runs 100, 102 … 122, twelve dots.
    for (int y = 100; y < 123; y += 2) fullDown.push_back({25, y});
    // The half-height line has six dots, 100 … 110; the horizontal part then adds its own first
    // dot at (25, 111).
    for (int y = 100; y < 111; y += 2) halfDown.push_back({25, y});
    // Takes `a` by value, so fullDown and halfDown are left unchanged. The vertical dots must come
    // first, because the vectors are compared in order.
    auto join = [](std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"bus", bus, horizontal},
        {"member", member, join(fullDown, horizontal)},
        {"last member", last, join(halfDown, horizontal)},
        {"plain signal", plain, {}},
        {"decoded", decoded, {}},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        display::DrawTreeConnector(canvas, g, c.row, display::Rgb(9, 9, 9));
        EXPECT_EQ(Dots(canvas), c.dots) << c.name;
        // Goes over every recorded call, not just the pixels, so a line or fill in another colour
        // would fail as well.
        for (const auto& call : canvas.Calls()) EXPECT_EQ(call.colour, display::Rgb(9, 9, 9));
    }
}

TEST(DrawExpandBox, PlusWhenCollapsedMinusWhenExpanded) {
    const Rect box{5, 20, 15, 30};
    RecordingCanvas collapsed;
    display::DrawExpandBox(collapsed, false, box, display::Rgb(0, 0, 0));
    ASSERT_EQ(collapsed.Of(Op::Rect).size(), 1u);
    EXPECT_EQ(collapsed.Of(Op::Rect)[0].r, box);
    auto lines = collapsed.Of(Op::Line);
    ASSERT_EQ(lines.size(), 2u);
    // Both strokes end 2 pixels inside the box and cross at its centre (10, 25): x from 5 + 2 to
    // 15 - 2, y from 20 + 2 to 30 - 2.
    EXPECT_EQ(lines[0].r, (Rect{7, 25, 13, 25}));
    EXPECT_EQ(lines[1].r, (Rect{10, 22, 10, 28}));

    RecordingCanvas expanded;
    display::DrawExpandBox(expanded, true, box, display::Rgb(0, 0, 0));
    // Expanded drops the vertical stroke and keeps the horizontal one exactly where it was.
    ASSERT_EQ(expanded.Of(Op::Line).size(), 1u);
    EXPECT_EQ(expanded.Of(Op::Line)[0].r, (Rect{7, 25, 13, 25}));
}

}  // namespace
