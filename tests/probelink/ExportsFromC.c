// SPDX-License-Identifier: GPL-3.0-or-later
/* A C program that knows ProbeLink only through ProbeLink.h: with no instrument attached the
 * search finds none and probing index 0 fails. */
#include <stddef.h>
#include <stdio.h>

#include "ProbeLink.h"

/* The record's layout as C sees it; TriggerLayoutTest checks the same offsets in C++. */
_Static_assert(offsetof(TriggerSetting, dataMask) == 16, "dataMask");
_Static_assert(offsetof(TriggerSetting, dataCompare) == 40, "dataCompare");
_Static_assert(offsetof(TriggerSetting, durationEnable) == 44, "durationEnable");
_Static_assert(offsetof(TriggerSetting, durationMin) == 48, "durationMin");
_Static_assert(offsetof(TriggerSetting, durationCompare) == 64, "durationCompare");
_Static_assert(offsetof(TriggerSetting, relativeEnable) == 68, "relativeEnable");
_Static_assert(offsetof(TriggerSetting, relativePosition) == 88, "relativePosition");
_Static_assert(sizeof(TriggerSetting) == 96, "size");

int main(void) {
    int32_t count = -1;
    uint32_t locations[16] = {0};
    int32_t found = SearchLA(&count, locations);
    int32_t probed = LACheck(0);
    TriggerSetting trigger = {0};
    trigger.edgeEnable = 1;
    int32_t triggered = LASetTrigger(0, 0, &trigger, &trigger, 0);
    uint64_t samples[2] = {1, 2};
    uint8_t levels[2] = {9, 9};
    LAGetLevel(samples, 2, levels, 1);
    printf("SearchLA=%d count=%d LACheck(0)=%d LASetTrigger=%d levels=%d%d\n", (int)found, (int)count,
           (int)probed, (int)triggered, levels[0], levels[1]);
    if (found != 1 || count != 0 || probed != 0 || triggered != 0) return 1;
    if (levels[0] != 0 || levels[1] != 1) return 1;
    return 0;
}
