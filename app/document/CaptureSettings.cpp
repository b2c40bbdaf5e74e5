// SPDX-License-Identifier: GPL-3.0-or-later
// Capture settings written into the document.
#include "document/CaptureSettings.h"

#include "acquisition/CommandFlow.h"
#include "document/CLADoc.h"

// Copies the settings that were given into the document and its hardware session, leaving the
// others untouched, and starts a run as a forced trigger or in the chosen trigger mode.
void ApplyCaptureSettings(const CaptureSettings& s, CLADoc& doc) {
    HardwareSession& hw = doc.hardware;
    if (s.compress) doc.SetCompressed(1);
    if (s.rate) hw.rateIndex = *s.rate;
    if (s.external) {
        hw.externalClock = 1;
        hw.externalSource = *s.external;
    }
    if (s.preTrigger) hw.preTriggerPercent = *s.preTrigger;
    for (int l = 0; l < kLevelCount; ++l)
        if (s.levels[l]) hw.SetLevel(l, kLevelUserIndex, *s.levels[l]);
    if (s.trigger) {
        TriggerPageValues<TriggerSetting> page;
        page.edgeSignal = s.trigger->second;
        // Read after the pre-trigger was stored above, so the page carries the new percentage, or
        // the session's current one when none was given.
        page.preTriggerPercent = hw.preTriggerPercent;
        doc.ConfirmTriggerType(s.trigger->first, page);
    }
}

void StartCaptureRun(int mode, CommandFlow& flow, HardwareSession& hw) {
    if (mode == RUN_MODE_FORCE) {
        flow.ForceTrigger();
    } else {
        flow.triggerModeSelection = mode;
        hw.runMode = mode;
        flow.Run();
    }
}
