// SPDX-License-Identifier: GPL-3.0-or-later
// What the view's row and mark commands change in the document.
#include "document/ViewEdits.h"

#include <mutex>

#include "display/MarkAccess.h"
#include "display/WaveformLayout.h"
#include "document/BusSetupRules.h"
#include "document/CLADoc.h"

namespace {

// Carries out single edits on the document's buses, rows and marks, and on the working bus list of
// Bus Setup. A target arrives as a hit, an id or an index and is looked up again inside the same
// lock that covers the change, so no other holder of the lock can remove it in between. The bus
// setters share one helper that finds the bus and runs their change on it. Bus Setup works on a
// separate list between its begin and its commit, and only the commit reaches the buses and rows.
template <typename Edit>
bool EditTargetBus(CLADoc& doc, const display::ContextTarget& target, Edit edit) {
    std::lock_guard lock(doc.editMutex);
    BusEntry* bus = display::TargetBus(target, doc.signalTable);
    if (!bus) return false;
    // The change runs with the edit lock held, so calling another function of this group from it
    // would take the lock a second time.
    edit(*bus);
    return true;
}

}  // namespace

bool SetTargetBusFormat(CLADoc& doc, const display::ContextTarget& target, int format) {
    if (format < 0 || format >= kFormatCount) return false;
    return EditTargetBus(doc, target, [format](BusEntry& bus) { bus.format = format; });
}

bool SetTargetBusOrder(CLADoc& doc, const display::ContextTarget& target, int order) {
    // The check comes before the cast to uint8_t: an order of 256 would otherwise be stored as 0
    // and pass for a valid one.
    if (order < 0 || order >= kBusOrderCount) return false;
    return EditTargetBus(doc, target, [&doc, order](BusEntry& bus) {
        bus.order = static_cast<uint8_t>(order);
        // The sub-rows follow the bus order, so the rows are marked as changed too; format and
        // style leave the rows alone.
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
    // The index is good only while the lock is held, so it is used at once and not handed out;
    // callers keep the id.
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

bool ToggleItemExpanded(CLADoc& doc, int item) {
    std::lock_guard lock(doc.editMutex);
    if (item < 0 || item >= doc.rows.Count()) return false;
    doc.rows.SetExpanded(item, doc.rows.items[static_cast<std::size_t>(item)].expanded ? 0 : 1);
    return true;
}

bool MoveItem(CLADoc& doc, int from, int to) {
    std::lock_guard lock(doc.editMutex);
    // With no rows the count is 0 and any pair is refused. Equal indexes pass the check and go on
    // to Move.
    if (from < 0 || from >= doc.rows.Count() || to < 0 || to >= doc.rows.Count()) return false;
    doc.rows.Move(from, to);
    return true;
}

void ResizeHitRow(CLADoc& doc, display::WaveformLayout& layout, int x, int y) {
    std::lock_guard lock(doc.editMutex);
    layout.ResizeRow(x, y);
}

void BeginBusSetup(CLADoc& doc) {
    std::lock_guard lock(doc.editMutex);
    doc.signalTable.BeginBusEdit();
}

int AddBusSetupBus(CLADoc& doc, int selected) {
    std::lock_guard lock(doc.editMutex);
    return AddSetupBus(doc.signalTable.editBuses, selected);
}

int DeleteBusSetupBus(CLADoc& doc, int selected) {
    std::lock_guard lock(doc.editMutex);
    return DeleteSetupBus(doc.signalTable.editBuses, selected);
}

bool RenameBusSetupBus(CLADoc& doc, int bus, const std::string& name) {
    std::lock_guard lock(doc.editMutex);
    BusList& list = doc.signalTable.editBuses;
    if (bus < 0 || bus >= static_cast<int>(list.size())) return false;
    list[static_cast<std::size_t>(bus)].SetBusName(name);
    return true;
}

void EditBusSetup(CLADoc& doc, const std::function<void(BusList&)>& edit) {
    std::lock_guard lock(doc.editMutex);
    // An empty function object throws std::bad_function_call here; the guard still releases the
    // lock.
    edit(doc.signalTable.editBuses);
}

void CommitBusSetup(CLADoc& doc) {
    std::lock_guard lock(doc.editMutex);
    // The buses are committed before the rows are matched to them, and one lock spans both steps,
    // so no other holder sees new buses with old rows.
    doc.signalTable.CommitBusEdit();
    doc.SyncRowsWithBuses();
}
