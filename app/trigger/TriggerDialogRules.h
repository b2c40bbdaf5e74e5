// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger setup dialog's rules without its widgets: the tree's groups and the
// pre-trigger label.
#pragma once

#include <string>

constexpr int kPreTriggerMin = 1;
constexpr int kPreTriggerMax = 100;

// Text ids of the dialog.
constexpr int kTextTriggerTree = 10100;       // "Trigger Type"
constexpr int kTextTriggerGroupBase = 10101;  // "Single signal", "Bus", "Advance"
constexpr int kTextTriggerTypeBase = 10150;   // the seven type texts
constexpr int kTextPreTrigger = 1456;         // "Pre-Trigger:"

// Group of a trigger type in the tree: 0 single signal (types 0–2), 1 bus (3–5), 2 advance.
int TriggerTypeGroup(int type);
// "%s %d %%": with 25, "Pre-Trigger: 25 %".
std::string PreTriggerLabel(const std::string& text, int percent);
