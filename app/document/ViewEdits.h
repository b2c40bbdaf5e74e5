// SPDX-License-Identifier: GPL-3.0-or-later
// What the view's row and mark commands change in the document, each under the document's
// edit lock and each only while the bus, row or mark it names still exists.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/SignalTable.h"
#include "display/ViewCommands.h"

class CLADoc;
namespace display {
class WaveformLayout;
}

// The bus's format (0 Binary, 1 Decimal, 2 Hex), order (BusOrder; the sub-rows change
// order) and style (0 Analog, 1 Digital). False, changing nothing, when the bus is gone.
bool SetTargetBusFormat(CLADoc& doc, const display::ContextTarget& target, int format);
bool SetTargetBusOrder(CLADoc& doc, const display::ContextTarget& target, int order);
bool SetTargetBusStyle(CLADoc& doc, const display::ContextTarget& target, int style);

// The hit row's colour, the colour dialog's preset; nothing when the row is gone.
std::optional<std::uint32_t> TargetItemColour(CLADoc& doc, const display::ContextTarget& target);
bool SetTargetItemColour(CLADoc& doc, const display::ContextTarget& target, std::uint32_t colour);

// Moves the mark with that id to the sample; false when no mark has the id any longer.
bool SetMarkSample(CLADoc& doc, std::int32_t markId, std::int64_t sample);
// Deletes the mark with that id (and the measurements that named it).
bool DeleteMarkById(CLADoc& doc, std::int32_t markId);

// The window's row edits: a bus expanded or collapsed, a row dragged onto another, a row's
// height dragged (through the layout that hit it). False, changing nothing, when the item
// is gone.
bool ToggleItemExpanded(CLADoc& doc, int item);
bool MoveItem(CLADoc& doc, int from, int to);
void ResizeHitRow(CLADoc& doc, display::WaveformLayout& layout, int x, int y);

// Bus Setup's working list (the signal table's editBuses): taken from the buses when the
// dialog opens, changed by each of its steps, committed to the buses and the rows by Ok.
void BeginBusSetup(CLADoc& doc);
int AddBusSetupBus(CLADoc& doc, int selected);
int DeleteBusSetupBus(CLADoc& doc, int selected);
bool RenameBusSetupBus(CLADoc& doc, int bus, const std::string& name);
// Any other change of the working list (the grid's clicks on its signals).
void EditBusSetup(CLADoc& doc, const std::function<void(BusList&)>& edit);
void CommitBusSetup(CLADoc& doc);
