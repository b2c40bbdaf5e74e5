// SPDX-License-Identifier: GPL-3.0-or-later
// The Bus Setup dialog's rules on its working bus list.
#include "document/BusSetupRules.h"

namespace {
// Edits the dialog's bus list and keeps the selected index valid after each change, then checks
// the buses in list order and stops at the first problem.
bool IsBlankName(const std::string& name) {
    return name.find_first_not_of(" \t") == std::string::npos;
}
int ValidOr(int selected, int count, int fallback) {
    return selected >= 0 && selected < count ? selected : fallback;
}
}  // namespace

int AddSetupBus(BusList& list, int selected) {
    SignalTable::AddBus(list, 0, kLsbOnTop, kStyleDigital, kFormatHex);
    const int count = static_cast<int>(list.size());
    return ValidOr(selected, count, count - 1);
}

// Deleting index 2 of three buses leaves two, so the selection falls back to 1; deleting the only
// bus gives 0 - 1 = -1.
int DeleteSetupBus(BusList& list, int selected) {
    if (selected < 0 || selected >= static_cast<int>(list.size())) return selected;
    SignalTable::DeleteBus(list, list[selected].id);
    const int count = static_cast<int>(list.size());
    return ValidOr(selected, count, count - 1);
}

std::string BusSetupProblem(const BusList& list) {
    for (const BusEntry& bus : list) {
        if (IsBlankName(bus.name)) return kBusNeedsName;
        if ((bus.mask & kSignalBitsMask) == 0) return kBusNeedsSignal;
    }
    return {};
}
