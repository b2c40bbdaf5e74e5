// SPDX-License-Identifier: GPL-3.0-or-later
// The settings a capture asked for without the window (korvix-cli capture, the Python
// module) writes into the document, as the control panel writes them.
#pragma once

#include <chrono>
#include <optional>
#include <utility>

#include "acquisition/HardwareSession.h"

class CLADoc;
class CommandFlow;

// How often a capture without the window dispatches the session's news.
constexpr auto kCaptureDispatchTick = std::chrono::milliseconds(10);

struct CaptureSettings {
    std::optional<int> rate;      // rate index
    std::optional<int> external;  // external clock source: 0 ACLK, 1 BCLK
    bool compress = false;
    std::optional<int> preTrigger;  // percent
    std::optional<float> levels[kLevelCount];
    std::optional<std::pair<int, int>> trigger;  // (type, signal) of a single-signal trigger
};

// Only the settings given change; a trigger is applied as the trigger setup's Ok does.
void ApplyCaptureSettings(const CaptureSettings& s, CLADoc& doc);
// Starts capturing in `mode` (RUN_MODE_*): force takes one capture that triggers at once,
// the others run in that trigger mode.
void StartCaptureRun(int mode, CommandFlow& flow, HardwareSession& hw);
