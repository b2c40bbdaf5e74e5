// SPDX-License-Identifier: GPL-3.0-or-later
// The owner of a session's acquisition thread and command flow.
#include "acquisition/AcquisitionRun.h"

#include <thread>

#include "acquisition/HardwareSession.h"

namespace {
// Turns stop, suspend and exit into ordered requests to the session, the command flow and the
// worker thread. Dispatch hands the flow one timer tick at a time and is cut off while suspended.
// The waits hold no lock: they repeat the stop request, look at the session's flags and the
// pending count, and sleep this long between looks.
constexpr auto kStopPoll = std::chrono::milliseconds(5);
}  // namespace

AcquisitionRun::AcquisitionRun(HardwareSession& session) : session_(session), flow_(session, thread_) {}

AcquisitionRun::~AcquisitionRun() {
    Shutdown();
}

void AcquisitionRun::SetPrompts(UserPrompts* prompts) {
    session_.SetPrompts(prompts);
}

void AcquisitionRun::SetCaptureHook(std::function<void()> hook) {
    session_.SetDocumentHook(std::move(hook));
}

void AcquisitionRun::Start() {
    thread_.Start(&flow_);
}

int AcquisitionRun::Dispatch() {
    if (suspended_) return -1;
    return flow_.Dispatch();
}

bool AcquisitionRun::Idle() const {
    // The pending count drops only after the handler returns, so a command already taken from the
    // thread's queue still counts here.
    return session_.idle.load() && !session_.busy.load() && thread_.Pending() == 0;
}

bool AcquisitionRun::Quiet() const {
    if (!Idle()) return false;
    for (int code : flow_.QueuedCommands())
        if (code != CMD_CHECK) return false;
    return true;
}

bool AcquisitionRun::StopAndWait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Asked again at every look: an AutoSet or a run posted before the first request
        // may have begun since, and is stopped too.
        flow_.RequestStop();
        if (Idle()) return true;
        // Tested after Idle, so even a zero limit sends one stop and looks once.
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kStopPoll);
    }
}

bool AcquisitionRun::Suspend(std::chrono::milliseconds limit) {
    // Set before waiting, so later ticks post nothing; it stays set when the wait times out.
    suspended_ = true;
    return StopAndWait(limit);
}

void AcquisitionRun::Shutdown() {
    // Must precede Quit, whose join lasts as long as the executing command.
    session_.RequestExit();
    flow_.RequestStop();
    thread_.Quit();
    // Cleared after the join, when the worker can no longer be using them.
    session_.SetPrompts(nullptr);
    session_.SetDocumentHook(nullptr);
}

bool AcquisitionRun::ShutdownWithin(std::chrono::milliseconds limit) {
    session_.RequestExit();
    if (!StopAndWait(limit)) return false;
    Shutdown();
    return true;
}
