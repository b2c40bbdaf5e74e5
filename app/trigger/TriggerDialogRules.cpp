// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger setup dialog's rules without its widgets.
#include "trigger/TriggerDialogRules.h"

#include <cstdio>

#include "trigger/TriggerModel.h"

int TriggerTypeGroup(int type) {
    // Relies on the order of TriggerType: 2 gives group 0, 5 gives 1, 6 and above give 2, negative
    // values give 0.
    if (type <= kTriggerAnyEdge) return 0;
    if (type <= kTriggerDataAndEdge) return 1;
    return 2;
}

std::string PreTriggerLabel(const std::string& text, int percent) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %d %%", percent);
    return text + buffer;
}
