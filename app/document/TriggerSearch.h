// SPDX-License-Identifier: GPL-3.0-or-later
// A trigger condition looked for in the capture shown: the document's own trigger, or one a
// trigger setup page states, as the instrument would have been programmed with it (buses
// resolved to masks, durations in samples of the capture's own rate).
#pragma once

#include <vector>

#include "acquisition/HardwareSession.h"
#include "base/CaptureBuffer.h"
#include "trigger/TriggerFind.h"
#include "trigger/TriggerModel.h"

class CLADoc;

struct TriggerCondition {
    TriggerSetting a{};
    TriggerSetting b{};
    int combination = kOnlyA;
};

// The document's trigger as it stands.
TriggerCondition DocumentTrigger(const CLADoc& doc, const CaptureBuffer& capture);
// What the trigger setup would have written for `type` and `page`, the document unchanged.
TriggerCondition PageTrigger(const CLADoc& doc, const CaptureBuffer& capture, int type,
                             const TriggerPageValues<TriggerSetting>& page);
// Every place of the capture at which the condition would have fired the trigger.
std::vector<trigger::Hit> FindTrigger(const CaptureBuffer& capture, const TriggerCondition& condition);
