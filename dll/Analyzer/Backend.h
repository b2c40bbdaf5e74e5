// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the active USB backend, its choice from PROBELINK_BACKEND, and the sleep the
// capture exports use. Tests install backends and sleeps of their own here; not part of the
// exported C interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "UsbBackend.h"

namespace probelink {

// The backend every export talks through, chosen from PROBELINK_BACKEND on first use:
// "ftdi" (also when unset or empty) or "emulator[:OPTIONS]". Null when the choice failed (an
// unknown name, bad emulator options); every open then fails, and the reason went to stderr
// once. When PROBELINK_TRACE names a file, the backend is wrapped in the trace.
UsbBackend* ActiveBackend();

// Replaces the active backend (wrapped in the trace when PROBELINK_TRACE is set now). A null
// backend makes the next use choose again from the environment.
void InstallBackend(std::unique_ptr<UsbBackend> backend);

// Builds the backend a PROBELINK_BACKEND value names; null with *error on failure.
std::unique_ptr<UsbBackend> CreateBackend(const std::string& name, std::string* error);

// The pauses of the capture exports (fill wait, memory settle). Tests replace them so that a
// capture never waits for real; an empty function restores the real sleep.
using SleepFunction = std::function<void(std::uint32_t milliseconds)>;
void InstallSleep(SleepFunction sleep);
void SleepMs(std::uint32_t milliseconds);

}  // namespace probelink
