// SPDX-License-Identifier: GPL-3.0-or-later
// The bus membership grid without its widget: cells, group labels, clicks, scroll range and
// the name hit test, on the working bus list of the Bus Setup dialog.
#pragma once

#include <array>

#include "base/SignalTable.h"

namespace display {

constexpr float kGridNameWidth = 100.0f;
constexpr int kGridHeaderHeight = 34;
constexpr float kGridRowHeight = 17.0f;
constexpr int kGridGroupCount = 3;  // CLK, A, B

struct GridRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class BusGridGeometry {
  public:
    // Recomputes every rectangle for a client of that width (on every paint).
    void Layout(int clientWidth);

    float cellWidth = 20.0f;
    GridRect header;
    std::array<GridRect, kGridGroupCount> groups;  // label rectangles, whole pixels
    std::array<GridRect, kSignalCount> columns;    // by signal index, full header height

    // The row (0 = first visible bus) whose span top < y < top + 17 holds y; -1 for none.
    static int RowAt(int y);
    // Top and bottom of visible row j (0-based), truncated.
    static int RowTop(int j);
    static int RowBottom(int j);
};

// The signals of group g: 0 the clocks, 1 the even indices 2 … 32, 2 the odd 3 … 33.
uint64_t GroupMask(int group);

// A click in the grid's client coordinates: a group label toggles the group in the selected
// bus, the name column selects a bus, a cell toggles its signal in the bus of its row.
void BusGridClick(const BusGridGeometry& geometry, BusList& list, int& selected, int firstVisible, int x,
                  int y);
// Rows the dialog's scroll bar may scroll: one more than the rows that overflow, or 0.
int BusGridScrollRange(int clientHeight, int busCount);
// 0 when the point lies on a bus name, -1 otherwise.
int BusGridHitName(int x, int y, int busCount, int firstVisible);

}  // namespace display
