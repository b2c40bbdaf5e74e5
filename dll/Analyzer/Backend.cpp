// SPDX-License-Identifier: GPL-3.0-or-later
// Choice of the active backend from PROBELINK_BACKEND, the trace wrapper, and the sleep.
#include "Backend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "EmulatorHook.h"
#include "FtdiBackend.h"
#include "TracingBackend.h"

namespace probelink {

namespace {

constexpr char kBackendVariable[] = "PROBELINK_BACKEND";
constexpr char kTraceVariable[] = "PROBELINK_TRACE";
constexpr char kFtdiName[] = "ftdi";
constexpr char kEmulatorName[] = "emulator";
constexpr char kOptionSeparator = ':';

// The mutex guards the other three fields. A null backend with chosen set means that the choice
// failed, which is different from not having chosen yet.
struct BackendSlot {
    std::mutex mutex;
    std::unique_ptr<UsbBackend> backend;
    bool chosen = false;
    SleepFunction sleep;
};

// Built on the first call, so use during static initialisation elsewhere finds a constructed slot.
BackendSlot& Slot() {
    static BackendSlot slot;
    return slot;
}

// Unset and empty both give an empty string; a null pointer must not reach the std::string
// constructor.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Null passes through unwrapped so that callers can still detect a failed choice.
std::unique_ptr<UsbBackend> WithTrace(std::unique_ptr<UsbBackend> backend) {
    const std::string trace = Environment(kTraceVariable);
    if (!backend || trace.empty()) return backend;
    return std::make_unique<TracingBackend>(std::move(backend), trace);
}

}  // namespace

std::unique_ptr<UsbBackend> CreateBackend(const std::string& name, std::string* error) {
    if (name.empty() || name == kFtdiName) return CreateFtdiBackend();
    // Splits at the first separator only: emulator:a:b gives the options a:b, while a bare
    // emulator gives none. The ftdi name takes no options, so ftdi:x ends as unknown.
    const std::string head = name.substr(0, name.find(kOptionSeparator));
    if (head == kEmulatorName) {
        const std::string options = head.size() < name.size() ? name.substr(head.size() + 1) : std::string();
        std::string why;
        auto backend = CreateEmulatorBackend(options, &why);
        if (!backend && error) *error = "emulator options \"" + options + "\": " + why;
        return backend;
    }
    if (error) *error = "unknown backend \"" + name + "\" (expected ftdi or emulator[:OPTIONS])";
    return nullptr;
}

// The slot keeps ownership, so the returned pointer is valid only until InstallBackend replaces
// the backend.
UsbBackend* ActiveBackend() {
    BackendSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (!slot.chosen) {
        // Set before the attempt, so a failure is reported once and not retried on every call.
        slot.chosen = true;
        std::string error;
        slot.backend = WithTrace(CreateBackend(Environment(kBackendVariable), &error));
        if (!slot.backend) {
            std::fprintf(stderr, "ProbeLink: %s=%s: %s; no instrument can be opened\n", kBackendVariable,
                         Environment(kBackendVariable).c_str(), error.c_str());
        }
    }
    return slot.backend.get();
}

void InstallBackend(std::unique_ptr<UsbBackend> backend) {
    BackendSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // Must be read before the move below, which empties the pointer.
    slot.chosen = backend != nullptr;
    slot.backend = WithTrace(std::move(backend));
}

void InstallSleep(SleepFunction sleep) {
    BackendSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.sleep = std::move(sleep);
}

// Copies the function under the lock and calls it after release, so a long pause does not block
// ActiveBackend, and the function may itself call InstallSleep.
void SleepMs(std::uint32_t milliseconds) {
    SleepFunction sleep;
    {
        BackendSlot& slot = Slot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        sleep = slot.sleep;
    }
    if (sleep) {
        sleep(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace probelink
