// What the view's row and mark commands change in the document.
#include "document/ViewEdits.h"

#include <mutex>

#include "display/MarkAccess.h"
#include "document/CLADoc.h"

namespace {

template <typename Edit>
bool EditTargetBus(CLADoc& doc, const display::ContextTarget& target, Edit edit) {
    std::lock_guard lock(doc.editMutex);
    BusEntry* bus = display::TargetBus(target, doc.signalTable);
    if (!bus) return false;
    edit(*bus);
    return true;
}

}  // namespace

bool SetTargetBusFormat(CLADoc& doc, const display::ContextTarget& target, int format) {
    if (format < 0 || format >= kFormatCount) return false;
    return EditTargetBus(doc, target, [format](BusEntry& bus) { bus.format = format; });
}

bool SetTargetBusOrder(CLADoc& doc, const display::ContextTarget& target, int order) {
    if (order < 0 || order >= kBusOrderCount) return false;
    return EditTargetBus(doc, target, [&doc, order](BusEntry& bus) {
        bus.order = static_cast<uint8_t>(order);
        doc.rows.MarkChanged();
    });
}

bool SetTargetBusStyle(CLADoc& doc, const display::ContextTarget& target, int style) {
    if (style < 0 || style >= kBusStyleCount) return false;
    return EditTargetBus(doc, target, [style](BusEntry& bus) { bus.style = static_cast<uint8_t>(style); });
}

std::optional<std::uint32_t> TargetItemColour(CLADoc& doc, const display::ContextTarget& target) {
    std::lock_guard lock(doc.editMutex);
    const int item = display::TargetItem(target, doc.rows);
    if (item < 0) return std::nullopt;
    return doc.rows.items[static_cast<std::size_t>(item)].colour;
}

bool SetTargetItemColour(CLADoc& doc, const display::ContextTarget& target, std::uint32_t colour) {
    std::lock_guard lock(doc.editMutex);
    const int item = display::TargetItem(target, doc.rows);
    if (item < 0) return false;
    doc.rows.items[static_cast<std::size_t>(item)].colour = colour;
    doc.rows.MarkChanged();
    return true;
}

bool SetMarkSample(CLADoc& doc, std::int32_t markId, std::int64_t sample) {
    std::lock_guard lock(doc.editMutex);
    const int i = doc.marks.FindMark(markId);
    if (i < 0) return false;
    display::SetMarkPosition(doc.marks, i, sample);
    return true;
}

bool DeleteMarkById(CLADoc& doc, std::int32_t markId) {
    std::lock_guard lock(doc.editMutex);
    const int i = doc.marks.FindMark(markId);
    if (i < 0) return false;
    doc.marks.DeleteMark(i);
    return true;
}
