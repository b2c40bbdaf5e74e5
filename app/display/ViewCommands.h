// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the view's commands that need no widget: scrolling to a mark,
// the mark command ranges, which context menu a hit opens, what its entries act on and
// which of them carry a check mark.
#pragma once

#include <cstdint>

#include "base/Canvas.h"

class DisplayList;
class DisplaySettings;
class MarkManager;
class SignalTable;
class BusEntry;

namespace display {

class WaveformLayout;

// "Scroll to" mark k is command 9001 + k, "Set" mark k is 9500 + k.
constexpr int kScrollToMarkCommand = 9001;
constexpr int kSetMarkCommand = 9500;
constexpr int kMarkCommandLast = 9999;

struct MarkCommand {
    enum Kind { kNone, kScrollTo, kSet };
    Kind kind = kNone;
    int mark = -1;  // list index in the mark manager
};
// Which mark entry a command number names; kNone outside both ranges.
MarkCommand DecodeMarkCommand(int command);

// The cursor Scroll to Mark sets: the mark's sample within 0 … count − 1.
std::int64_t ScrollToMarkCursor(std::int64_t markSample, std::int64_t sampleCount);

// The rate list's selection as the compression allows it: at least 2 ("200 MS/s") while
// compressed, always within the list.
int AllowedRateIndex(int index, bool compressed, int rateCount);

// Offset of a keyboard-invoked context menu from the view's top-left corner.
constexpr int kKeyboardMenuOffset = 5;

enum class ContextMenuKind { kNone, kRow, kWave, kMark };
// The menu a hit code opens: a row name (1) the row menu, the wave area (3) the wave-area
// menu, a mark (6) the mark menu; anything else none.
ContextMenuKind ContextMenuFor(int hitCode);

// What an open context menu acts on, taken when it opens. Buses and marks are named by
// their ids, so that an entry chosen after the bus or mark has gone finds nothing.
struct ContextTarget {
    ContextMenuKind menu = ContextMenuKind::kNone;
    int busId = -1;   // row menu: the hit bus
    int item = -1;    // row menu: the hit display item (its colour)
    int markId = -1;  // mark menu: the hit mark
    Point point;      // window coordinates where the menu was opened
};

// Runs the window's hit test at `point` and records what the chosen menu acts on.
ContextTarget TakeContextTarget(WaveformLayout& layout, Point point);

// The bus the target names, or nullptr when no bus has its id any longer.
BusEntry* TargetBus(const ContextTarget& target, SignalTable& table);
// The display item the target names while it still shows the target's bus; else −1.
int TargetItem(const ContextTarget& target, const DisplayList& list);
// The list index of the target's mark, or −1 when it is gone.
int TargetMark(const ContextTarget& target, const MarkManager& marks);

// Check marks of the row menu: the entry that matches the bus, −1 for none (no bus).
struct RowMenuChecks {
    int format = -1;  // 0 Binary, 1 Decimal, 2 Hex
    int order = -1;   // BusOrder: 1 "MSB on Top", 0 "LSB on Top"
    int style = -1;   // BusStyle: 0 Analog, 1 Digital
};
RowMenuChecks RowChecksFor(const BusEntry* bus);

// Check marks of the four Show entries.
struct ShowChecks {
    bool grid = false;
    bool trigger = false;
    bool mark = false;
    bool measurement = false;
};
ShowChecks ShowChecksFor(const DisplaySettings& settings, bool measurementBarShown);

}  // namespace display
