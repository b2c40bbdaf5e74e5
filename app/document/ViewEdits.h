// What the view's row and mark commands change in the document, each under the document's
// edit lock and each only while the bus, row or mark it names still exists.
#pragma once

#include <cstdint>
#include <optional>

#include "display/ViewCommands.h"

class CLADoc;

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
