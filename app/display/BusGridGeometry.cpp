// SPDX-License-Identifier: GPL-3.0-or-later
// The bus membership grid without its widget.
#include "display/BusGridGeometry.h"

#include <cmath>

namespace display {

namespace {
// Lays out the signal grid and turns mouse positions into changes to the bus list. Layout must run
// before BusGridClick, which tests x against the rectangles stored there; rows come from fixed
// heights alone. Columns are ordered clocks, A, B on screen, while A and B signals alternate by
// index, so Layout and GroupMask share the same index formulas.
constexpr int kClockA = 0;
constexpr int kClockB = 1;
constexpr int kGroupColumns[kGridGroupCount] = {2, 16, 16};

float Trunc(float v) {
    return std::trunc(v);
}
// Right and bottom edges are excluded, so a point on the border of two labels belongs to the right
// one.
bool Inside(const GridRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
}  // namespace

void BusGridGeometry::Layout(int clientWidth) {
    cellWidth = (static_cast<float>(clientWidth) - kGridNameWidth) / kSignalCount;
    const float cw = cellWidth;
    const float x0 = kGridNameWidth;
    header = {0, 0, x0 + kSignalCount * cw, static_cast<float>(kGridHeaderHeight)};
    const int halfHeight = kGridHeaderHeight / 2;  // the group row takes the upper half, in whole pixels
    const float half = static_cast<float>(halfHeight);
    float left = x0;
    for (int g = 0; g < kGridGroupCount; ++g) {
        // The last label ends at the header's edge, so rounding in the running sum leaves no gap
        // there.
        const float right = g == kGridGroupCount - 1 ? header.right : left + kGroupColumns[g] * cw;
        groups[g] = {Trunc(left), 0, Trunc(right), half};
        left = right;
    }
    // Column cells start below the group labels and stop one pixel above the header's bottom: 17
    // to 33.
    auto column = [&](int signal, float l) { columns[signal] = {l, half, l + cw, header.bottom - 1}; };
    column(kClockA, x0);
    column(kClockB, x0 + cw);
    for (int k = 0; k < 16; ++k) {
        // With k = 3, signal 8 goes to column 5 and signal 9 to column 21.
        column(2 + 2 * k, x0 + (2 + k) * cw);
        column(3 + 2 * k, x0 + (18 + k) * cw);
    }
}

int BusGridGeometry::RowTop(int j) {
    return kGridHeaderHeight + static_cast<int>(Trunc(j * kGridRowHeight));
}
int BusGridGeometry::RowBottom(int j) {
    return kGridHeaderHeight + static_cast<int>(Trunc((j + 1) * kGridRowHeight));
}

int BusGridGeometry::RowAt(int y) {
    if (y <= kGridHeaderHeight) return -1;
    const int j = static_cast<int>((y - kGridHeaderHeight) / kGridRowHeight);
    // The border pixel belongs to no row: y = 50 gives row 0, y = 51 gives -1 and y = 52 gives row
    // 1.
    return y > RowTop(j) && y < RowTop(j) + kGridRowHeight ? j : -1;
}

uint64_t GroupMask(int group) {
    uint64_t mask = 0;
    if (group == 0) return (uint64_t{1} << kClockA) | (uint64_t{1} << kClockB);
    for (int k = 0; k < 16; ++k) mask |= uint64_t{1} << (group == 1 ? 2 + 2 * k : 3 + 2 * k);
    return mask;
}

void BusGridClick(const BusGridGeometry& geometry, BusList& list, int& selected, int firstVisible, int x,
                  int y) {
    const int count = static_cast<int>(list.size());
    for (int g = 0; g < kGridGroupCount; ++g) {
        if (!Inside(geometry.groups[g], x, y)) continue;
        if (selected < 0 || selected >= count) return;
        uint64_t& mask = list[selected].mask;
        const uint64_t group = GroupMask(g);
        // A partly set group is cleared first; only a wholly clear one is filled.
        mask = (mask & group) ? mask & ~group : mask | group;
        return;
    }
    const int row = BusGridGeometry::RowAt(y);
    // Rows count from the first visible bus, so the scroll offset is added; below the last bus the
    // result fails the range checks.
    const int bus = row < 0 ? -1 : firstVisible + row;
    if (x < geometry.groups[0].left) {
        if (bus >= 0 && bus < count) selected = bus;
        return;
    }
    for (int signal = 0; signal < kSignalCount; ++signal) {
        const GridRect& c = geometry.columns[signal];
        if (!(c.left < x && x < c.right)) continue;
        if (bus >= 0 && bus < count)
            SignalTable::SetMaskBit(list[bus].mask, signal,
                                    !SignalTable::TestMaskBit(list[bus].mask, signal));
        return;
    }
}

int BusGridScrollRange(int clientHeight, int busCount) {
    const int visible = clientHeight - kGridHeaderHeight;
    int over = 0;
    // With a height of 100, 66 pixels remain for rows. Five buses end at 17, 34, 51, 68 and 85, so
    // two overflow and the result is 3.
    for (int j = 1; j <= busCount; ++j)
        if (static_cast<int>(Trunc(j * kGridRowHeight)) > visible) ++over;
    return over == 0 ? 0 : over + 1;
}

int BusGridHitName(int x, int y, int busCount, int firstVisible) {
    const bool inName = x > 0 && x < kGridNameWidth;
    // Only buses from firstVisible on take up space: five buses scrolled by two end at 34 + 3 × 17
    // = 85.
    const float bottom = kGridHeaderHeight + (busCount - firstVisible) * kGridRowHeight;
    return inName && y > kGridHeaderHeight && y < bottom ? 0 : -1;
}

}  // namespace display
