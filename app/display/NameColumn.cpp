// SPDX-License-Identifier: GPL-3.0-or-later
// The name column: splitter, row cells with etched edges, signal names and live level boxes.
#include "display/NameColumn.h"

#include "base/DisplayList.h"
#include "base/DisplaySettings.h"
#include "base/SignalTable.h"
#include "display/BusRow.h"
#include "display/DecodedRowHook.h"
#include "display/Edges.h"
#include "display/TreeConnector.h"

namespace display {

namespace {
// Paints the column from the top down: DrawNameColumn has the layout rebuild its rows for the area
// below the ruler, then passes row indexes to DrawRowName, which picks the drawer for the row's
// type. Signal rows go on through DrawSignalName to DrawLevelBox. Cells take their position and
// height from the layout's rows, so the rebuild must come before the first cell is drawn.
constexpr int kSubRowIndent = 7;
constexpr int kConnectorLeft = 25;
// A member row's level box starts at 7 + 25 = 32, so the connector ends exactly where the indented
// box begins.
constexpr int kConnectorRight = 32;
constexpr int kLevelBoxLeft = 25;
constexpr int kLevelBoxRight = 33;
constexpr int kNameLeft = 36;
constexpr int kLevelBoxInset = 2;
constexpr double kLevelBarFraction = 0.4;
}  // namespace

void DrawNameColumn(Canvas& canvas, PaintContext& ctx, const Rect& column) {
    // Names change far less often than traces: the column's pixels may come from the paint before.
    canvas.PushClip(column);
    canvas.BeginCachedArea(column);
    canvas.FillRect(column, ctx.nameColumnColour);
    DrawRaisedEdge(canvas, Rect{column.right - kSplitterWidth, column.top, column.right, column.bottom});
    const Rect names{column.left, column.top + kRulerHeight, column.right - kSplitterWidth, column.bottom};
    ctx.layout.RebuildRows(names);
    const auto& rows = ctx.layout.Rows();
    // Holds a row that is only partly in view inside the names rectangle. The two PopClip calls
    // below undo the clips in reverse order, this one first.
    canvas.PushClip(names);
    for (int i = ctx.layout.FirstVisibleRow(); i < static_cast<int>(rows.size()); ++i) {
        // Leaving the loop here, rather than skipping the row, relies on the rows being in
        // ascending y order.
        if (rows[i].y >= names.bottom) break;  // below the window: clipped away in any case
        DrawRowName(canvas, ctx, i, names);
    }
    canvas.PopClip();
    canvas.EndCachedArea();
    canvas.PopClip();
}

void DrawRowName(Canvas& canvas, const PaintContext& ctx, int rowIndex, const Rect& namesRect) {
    const auto& rows = ctx.layout.Rows();
    const DisplayRow& row = rows[rowIndex];
    const Rect cell{namesRect.left, row.y, namesRect.right, row.y + row.height};
    DrawEtchedTop(canvas, cell);
    // The next row's top edge closes a cell from below; the last row has no successor, so it draws
    // its own bottom edge.
    if (rowIndex == static_cast<int>(rows.size()) - 1) DrawEtchedBottom(canvas, cell);
    switch (row.type) {
        case kRowSignal:
            DrawSignalName(canvas, ctx, row, cell);
            break;
        case kRowBus:
            DrawBusNameCell(canvas, ctx, row, cell);
            break;
        case kRowDecoded:
            // Without a hook a decoded row shows just its etched edges.
            if (ctx.decoded) ctx.decoded->DrawNameCell(canvas, ctx, rowIndex, cell);
            break;
        default:
            break;
    }
}

void DrawSignalName(Canvas& canvas, const PaintContext& ctx, const DisplayRow& row, const Rect& cell) {
    const int d = row.subRow ? kSubRowIndent : 0;
    if (row.subRow) {
        DrawTreeConnector(
            canvas, Rect{cell.left + kConnectorLeft, cell.top, cell.left + kConnectorRight, cell.bottom}, row,
            ctx.settings.waveBackColour);
    }
    DrawLevelBox(
        canvas, ctx.liveLevels, row.subject,
        Rect{cell.left + d + kLevelBoxLeft, cell.top + 1, cell.left + d + kLevelBoxRight, cell.bottom});

    std::string name;
    // A member row is named after its signal, a top-level row after the bus entry behind its list
    // item. An item out of range, or an id with no entry, leaves the name empty.
    if (row.subRow) {
        name = ctx.signalTable.GetSignalName(row.subject);
    } else if (row.item >= 0 && row.item < ctx.list.Count()) {
        if (const BusEntry* bus = ctx.signalTable.FindBus(ctx.list.items[row.item].id)) name = bus->name;
    }
    FontScope restore(canvas);
    canvas.SetFont(ctx.layout.NameFont());
    canvas.SetTextColour(row.subRow ? kSubRowNameColour : ctx.settings.nameTextColour);
    canvas.DrawText(Rect{cell.left + d + kNameLeft, cell.top, cell.right, cell.bottom}, name,
                    kAlignLeft | kAlignVCenter);
}

void DrawLevelBox(Canvas& canvas, std::uint64_t liveLevels, int signal, const Rect& r) {
    const Rect box{r.left, r.top + kLevelBoxInset, r.right, r.bottom - kLevelBoxInset};
    canvas.FillRect(Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kLevelBoxInside);
    canvas.SetPen(kLevelBoxOutline);
    canvas.DrawRectOutline(box);
    // With r 20 pixels high the box is 16 high and fh is 6 (6.4 truncated), so a high bar runs
    // from top + 1 to top + 6 and a low one from bottom - 6 to bottom - 1.
    const int fh = static_cast<int>(box.Height() * kLevelBarFraction);
    // The range test must come first, because shifting a 64-bit value by a negative count or by 64
    // and more is undefined. A signal outside 0 to 63 is drawn as low.
    const bool high = signal >= 0 && signal < 64 && ((liveLevels >> signal) & 1u);
    if (high) {
        canvas.FillRect(Rect{box.left + 1, box.top + 1, box.right - 1, box.top + fh}, kLevelHighColour);
    } else {
        canvas.FillRect(Rect{box.left + 1, box.bottom - fh, box.right - 1, box.bottom - 1}, kLevelLowColour);
    }
}

}  // namespace display
