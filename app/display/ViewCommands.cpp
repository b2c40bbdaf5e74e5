// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the view's commands that need no widget.
#include "display/ViewCommands.h"

#include <algorithm>

#include "base/DisplayList.h"
#include "base/DisplaySettings.h"
#include "base/SignalTable.h"
#include "decode/MarkManager.h"
#include "display/WaveformLayout.h"

namespace display {

namespace {
// Turns command numbers, hit codes and stored context targets into values a view can act on or
// show as check marks. Opening a menu runs the layout's hit test and stores ids in a
// ContextTarget. When an entry is chosen, the Target functions look those ids up again in the
// current tables, so a changed list yields null or −1 instead of a neighbour.
constexpr int kCompressedMinRate = 2;  // "200 MS/s"
}  // namespace

MarkCommand DecodeMarkCommand(int command) {
    // 9003 gives mark 2, and 9500 already belongs to the next range. The index is not checked
    // against the number of marks.
    if (command >= kScrollToMarkCommand && command < kSetMarkCommand)
        return {MarkCommand::kScrollTo, command - kScrollToMarkCommand};
    if (command >= kSetMarkCommand && command <= kMarkCommandLast)
        return {MarkCommand::kSet, command - kSetMarkCommand};
    return {};
}

std::int64_t ScrollToMarkCursor(std::int64_t markSample, std::int64_t sampleCount) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; an
    // empty capture gives 0.
    return std::clamp<std::int64_t>(markSample, 0, std::max<std::int64_t>(sampleCount - 1, 0));
}

int AllowedRateIndex(int index, bool compressed, int rateCount) {
    // Raised before the clamp, so the list's end wins: index 0 with two rates becomes 2, then 1.
    // rateCount must be at least 1.
    if (compressed) index = std::max(index, kCompressedMinRate);
    return std::clamp(index, 0, rateCount - 1);
}

ContextMenuKind ContextMenuFor(int hitCode) {
    switch (hitCode) {
        case kHitRowName:
            return ContextMenuKind::kRow;
        case kHitWave:
            return ContextMenuKind::kWave;
        case kHitMark:
            return ContextMenuKind::kMark;
        default:
            return ContextMenuKind::kNone;
    }
}

ContextTarget TakeContextTarget(WaveformLayout& layout, Point point) {
    ContextTarget t;
    t.point = point;
    // Must run first: it sets the hit fields that HitSubject, HitItem and HitMark return below.
    t.menu = ContextMenuFor(layout.HitTest(point.x, point.y));
    const WaveformSources& src = layout.Sources();
    if (t.menu == ContextMenuKind::kRow) {
        const int bus = layout.HitSubject();
        if (src.signalTable && bus >= 0 && bus < static_cast<int>(src.signalTable->buses.size()))
            t.busId = src.signalTable->buses[static_cast<std::size_t>(bus)].id;
        t.item = layout.HitItem();
    } else if (t.menu == ContextMenuKind::kMark && src.marks) {
        t.markId = src.marks->MarkIdAt(layout.HitMark());
    }
    return t;
}

BusEntry* TargetBus(const ContextTarget& target, SignalTable& table) {
    if (target.menu != ContextMenuKind::kRow || target.busId < 0) return nullptr;
    const int i = table.FindBusIndex(target.busId);
    return i < 0 ? nullptr : &table.buses[static_cast<std::size_t>(i)];
}

int TargetItem(const ContextTarget& target, const DisplayList& list) {
    if (target.menu != ContextMenuKind::kRow || target.item < 0 || target.item >= list.Count()) return -1;
    const DisplayItem& item = list.items[static_cast<std::size_t>(target.item)];
    // The stored index may now hold another item after a list change, so kind and id must still
    // match.
    return item.kind == kItemBus && item.id == target.busId ? target.item : -1;
}

int TargetMark(const ContextTarget& target, const MarkManager& marks) {
    if (target.menu != ContextMenuKind::kMark || target.markId < 0) return -1;
    return marks.FindMark(target.markId);
}

RowMenuChecks RowChecksFor(const BusEntry* bus) {
    if (!bus) return {};
    return {bus->format, bus->order, bus->style};
}

ShowChecks ShowChecksFor(const DisplaySettings& settings, bool measurementBarShown) {
    return {settings.showGrid != 0, settings.showTrigger != 0, settings.showMark != 0, measurementBarShown};
}

}  // namespace display
