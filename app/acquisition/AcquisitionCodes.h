// SPDX-License-Identifier: GPL-3.0-or-later
// Command codes, run modes and status codes shared by the session, its thread and the view.
#pragma once

// Commands the view hands to the acquisition thread.
constexpr int CMD_SET_RATE = 0;        // Configure part 0: sample rate and clock
constexpr int CMD_SET_PRETRIGGER = 1;  // Configure part 1
constexpr int CMD_SET_LEVELS = 2;      // Configure part 2: thresholds
constexpr int CMD_SET_TRIGGER = 3;     // Configure part 3
constexpr int CMD_CONFIGURE_ALL = 10;  // ConfigureAll
constexpr int CMD_RUN = 11;            // Run in the current run mode
constexpr int CMD_CHECK = 12;          // CheckInstrument
constexpr int CMD_AUTOSET = 13;        // AutoSet

// Run modes (`runMode`).
constexpr int RUN_MODE_AUTO = 0;    // repeated captures that trigger at once
constexpr int RUN_MODE_NORMAL = 1;  // repeated captures that wait for the trigger
constexpr int RUN_MODE_SINGLE = 2;  // one capture that waits for the trigger
constexpr int RUN_MODE_FORCE = 3;   // one capture that triggers at once

// Status codes (`status`).
constexpr int STATUS_CONFIGURE = 0;
constexpr int STATUS_CONNECT = 1;
constexpr int STATUS_SEARCHING = 2;
constexpr int STATUS_DEMO = 3;
constexpr int STATUS_WAITING = 4;
constexpr int STATUS_COMPLETED = 5;
constexpr int STATUS_START = 6;
constexpr int STATUS_COUNT = 7;

// Message texts of the language table shown by the session.
constexpr int TEXT_NO_HARDWARE = 10503;    // "Can't find hardware!"
constexpr int TEXT_DEMO_MODE = 10504;      // "Run in demo mode!"
constexpr int TEXT_RATE_ERROR = 10505;     // "Set Sample Rate Error!"
constexpr int TEXT_LEVEL_ERROR = 10506;    // "Set Trigger Voltage Error!"
constexpr int TEXT_TRIGGER_ERROR = 10507;  // "Set Trigger Error!"

// The verdicts of one try of the automatic setup.
constexpr int kAutoSetTooQuiet = -1;  // too few transitions: a slower rate
constexpr int kAutoSetGood = 0;
constexpr int kAutoSetTooBusy = 1;  // too many: a faster rate
constexpr int kAutoSetStopped = 2;  // a stop or the program's exit ended the try
constexpr int kAutoSetFailed = 3;   // the try's rate was refused or its capture never came
// Said when the automatic setup gives up because its captures did not come.
constexpr const char* kAutoSetFailedText =
    "Autoset failed: the instrument did not deliver its captures. The previous settings are kept.";

constexpr int kExternalSourceCount = 2;  // an external clock is ACLK (0) or BCLK (1)
