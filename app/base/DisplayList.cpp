// SPDX-License-Identifier: GPL-3.0-or-later
// The document's list of displayed items (bus and decoder rows), top to bottom.
#include "base/DisplayList.h"

#include <algorithm>

#include "base/SignalTable.h"

// Edits the rows in place and advances the revision through MarkChanged with each edit that goes
// through; an index out of range leaves both rows and revision alone. SyncWithBuses brings the bus
// rows in line with the signal table, keeping the order of surviving rows and leaving decoder rows
// untouched.
void DisplayList::Reset() {
    items.clear();
    Insert(kItemBus, 0, 0, kDefaultRowHeight, 0, Rgb(0, 255, 255), 1);
}

void DisplayList::Clear() {
    items.clear();
    MarkChanged();
}

void DisplayList::Insert(uint8_t kind, int32_t id, int position, int32_t height, int32_t channel,
                         uint32_t colour, uint8_t expanded) {
    DisplayItem item;
    item.kind = kind;
    item.id = id;
    item.channel = channel;
    item.height = height;
    item.expanded = expanded;
    item.colour = colour;
    // Any position outside the list appends, which is why SyncWithBuses passes -1.
    if (position < 0 || position > Count())
        items.push_back(item);
    else
        items.insert(items.begin() + position, item);
    MarkChanged();
}

void DisplayList::Remove(int index) {
    if (index < 0 || index >= Count()) return;
    items.erase(items.begin() + index);
    MarkChanged();
}

void DisplayList::SetExpanded(int index, uint8_t flag) {
    if (index < 0 || index >= Count()) return;
    items[static_cast<size_t>(index)].expanded = flag;
    MarkChanged();
}

void DisplayList::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
    // Moving up lands in front of the target, moving down behind it: both are a rotation.
    auto first = items.begin();
    // On rows A B C D, Move(3, 1) gives A D B C and Move(1, 3) gives A C D B.
    if (from > to)
        std::rotate(first + to, first + from, first + from + 1);
    else
        std::rotate(first + from, first + from + 1, first + to + 1);
    MarkChanged();
}

void DisplayList::SyncWithBuses(const SignalTable& table, uint32_t newRowColour) {
    const size_t before = items.size();
    std::erase_if(items, [&](const DisplayItem& it) { return it.kind == kItemBus && !table.FindBus(it.id); });
    bool changed = items.size() != before;
    for (const BusEntry& bus : table.buses) {
        // The kind is compared too, because a decoder row's id is a protocol number that can equal
        // a bus id.
        const bool shown = std::any_of(items.begin(), items.end(), [&](const DisplayItem& it) {
            return it.kind == kItemBus && it.id == bus.id;
        });
        if (!shown) {
            Insert(kItemBus, bus.id, -1, defaultRowHeight, 0, newRowColour, 0);
            changed = true;
        }
    }
    // Needed for removals, which do not mark the list themselves. Insert already does, so adding
    // rows advances the revision more than once; only a difference matters to its reader.
    if (changed) MarkChanged();
}

int DisplayList::BusItemCount() const {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const DisplayItem& it) { return it.kind == kItemBus; }));
}
