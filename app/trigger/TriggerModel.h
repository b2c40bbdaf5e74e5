// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger types of the setup dialog and how each fills the two trigger units.
//
// The records (`TriggerSetting`) and the dialog selections beside them make the hardware
// session's trigger setup; these operations take any setup type with those fields, so they
// stay free of the device code.
#pragma once

#include <cstdint>

#include "base/SignalTable.h"

enum TriggerType : int32_t {
    kTriggerRisingEdge = 0,
    kTriggerFallingEdge = 1,
    kTriggerAnyEdge = 2,
    kTriggerData = 3,
    kTriggerDataDelay = 4,
    kTriggerDataAndEdge = 5,
    kTriggerAdvance = 6,
};
constexpr int kTriggerTypeCount = 7;

enum EdgeType : int32_t { kEdgeRising = 0, kEdgeFalling = 1, kEdgeRisingOrFalling = 2, kEdgeNone = 3 };
constexpr int kEdgeTypeCount = 4;

enum CompareMode : uint8_t {
    kCompareEqualMax = 0,
    kCompareEqualMinOrMax = 1,
    kCompareNotInRange = 2,
    kCompareInRange = 3,
};
constexpr int kCompareModeCount = 4;

enum RelativePosition : uint8_t { kRelativeNext = 0, kRelativeCurrent = 1, kRelativePrevious = 2 };
constexpr int kRelativePositionCount = 3;

enum Combination : int32_t { kOnlyA = 0, kOnlyB = 1, kEitherAOrB = 2, kBothAAndB = 3 };
constexpr int kCombinationCount = 4;

enum DurationUnit : int32_t { kDurationSamples = 0, kDurationNs = 1 };

constexpr int kTriggerUnitA = 0;
constexpr int kTriggerUnitB = 1;
constexpr int kTriggerUnits = 2;

// English texts by value (the dialog looks them up by id; these are the defaults).
const char* TriggerTypeText(int type);
const char* EdgeTypeText(int type);
const char* CompareModeText(int mode);
const char* RelativePositionText(int position);
const char* CombinationText(int combination);

// The selections of one unit as the Advanced page holds them.
struct TriggerUnitSelection {
    int32_t dataBusId = 0;
    int32_t relativeBusId = 0;
    int32_t durationUnit = kDurationSamples;
    int32_t durationLimitMax = 0;
    int32_t durationLimitMin = 0;
};

// What the chosen type's page holds when the dialog is confirmed.
template <class Setting>
struct TriggerPageValues {
    int32_t edgeSignal = 0;                   // types 0, 1, 2, 5
    int32_t edgeType = kEdgeRising;           // type 5
    int32_t busId = 0;                        // types 3, 4, 5
    uint64_t value = 0;                       // types 3, 4, 5: becomes dataMax
    int32_t duration = 0;                     // type 4
    int32_t durationUnit = kDurationSamples;  // type 4
    int32_t preTriggerPercent = 25;           // the slider
    // Type 6, the Advanced page: both units, their selections and the combination.
    Setting advanced[kTriggerUnits]{};
    TriggerUnitSelection advancedSelection[kTriggerUnits]{};
    int32_t combination = kOnlyA;
};

// Writes the type's fields into unit A (type 6: both units), the combination and the type;
// false for no such type, which changes nothing. The page's pre-trigger is the caller's.
template <class Setup, class Setting>
bool ApplyTriggerType(Setup& s, int type, const TriggerPageValues<Setting>& page) {
    auto& a = s.triggerA;
    auto edgeOnly = [&](int32_t edgeType) {
        a.edgeEnable = 1;
        a.edgeType = edgeType;
        a.edgeSignal = page.edgeSignal;
        a.dataEnable = 0;
        a.durationEnable = 0;
        a.relativeEnable = 0;
    };
    auto data = [&](int32_t edgeEnable, int32_t edgeType) {
        a.edgeEnable = edgeEnable;
        a.edgeType = edgeType;
        a.dataEnable = 1;
        a.dataMax = page.value;
        a.dataCompare = kCompareEqualMax;
        a.durationEnable = 0;
        a.relativeEnable = 0;
        s.dataBusId[kTriggerUnitA] = page.busId;
    };
    switch (type) {
        case kTriggerRisingEdge:
            edgeOnly(kEdgeRising);
            break;
        case kTriggerFallingEdge:
            edgeOnly(kEdgeFalling);
            break;
        case kTriggerAnyEdge:
            edgeOnly(kEdgeRisingOrFalling);
            break;
        case kTriggerData:
            data(0, kEdgeNone);
            break;
        case kTriggerDataDelay:
            data(0, kEdgeNone);
            a.durationEnable = 1;
            s.durationLimitMax[kTriggerUnitA] = page.duration;
            s.durationUnit[kTriggerUnitA] = page.durationUnit;
            break;
        case kTriggerDataAndEdge:
            data(1, page.edgeType);
            a.edgeSignal = page.edgeSignal;
            break;
        case kTriggerAdvance:
            s.triggerA = page.advanced[kTriggerUnitA];
            s.triggerB = page.advanced[kTriggerUnitB];
            for (int u = 0; u < kTriggerUnits; ++u) {
                const TriggerUnitSelection& sel = page.advancedSelection[u];
                s.dataBusId[u] = sel.dataBusId;
                s.relativeBusId[u] = sel.relativeBusId;
                s.durationUnit[u] = sel.durationUnit;
                s.durationLimitMax[u] = sel.durationLimitMax;
                s.durationLimitMin[u] = sel.durationLimitMin;
            }
            s.combination = page.combination;
            break;
        default:
            return false;
    }
    if (type != kTriggerAdvance) s.combination = kOnlyA;
    s.triggerType = type;
    return true;
}

// Turns the unit's bus ids into masks from the live bus list; a vanished bus is replaced
// by the first bus, and with no bus at all the condition is switched off.
template <class Setup>
void ResolveTriggerBuses(Setup& s, const SignalTable& table, int unit) {
    if (unit != kTriggerUnitA && unit != kTriggerUnitB) return;
    auto& t = unit == kTriggerUnitA ? s.triggerA : s.triggerB;
    auto resolve = [&](int32_t& busId, auto& enable, uint64_t& mask) {
        const BusEntry* bus = table.FindBus(busId);
        if (!bus) {
            if (table.buses.empty()) {
                enable = 0;
                mask = 0;
                return;
            }
            bus = &table.buses.front();
            busId = bus->id;
        }
        mask = bus->mask;
    };
    resolve(s.dataBusId[unit], t.dataEnable, t.dataMask);
    resolve(s.relativeBusId[unit], t.relativeEnable, t.relativeMask);
}
