// SPDX-License-Identifier: GPL-3.0-or-later
// The view's command queue and dispatch, and the resumption of an interrupted run.
#include "acquisition/CommandFlow.h"

#include <algorithm>

#include "acquisition/AcquisitionCodes.h"
#include "acquisition/HardwareSession.h"

CommandFlow::CommandFlow(HardwareSession& session, CHardThread& thread)
    : session_(session), thread_(thread) {}

int CommandFlow::StartUp() {
    const int found = session_.SearchInstrument();
    demo = found ? 0 : 1;
    session_.status = found ? STATUS_CONNECT : STATUS_DEMO;
    deviceIndex = session_.deviceIndex.load();
    session_.demo = demo.load();
    return found;
}

void CommandFlow::Queue(int code) {
    std::lock_guard lock(queueMutex_);
    if (code == CMD_AUTOSET && std::find(queue_.begin(), queue_.end(), CMD_AUTOSET) != queue_.end()) return;
    queue_.push_back(code);
}

void CommandFlow::QueueSetting(int code) {
    {
        std::lock_guard lock(queueMutex_);
        const auto run = std::find(queue_.begin(), queue_.end(), CMD_RUN);
        if (run != queue_.end()) {
            // A run waits for its dispatch: the setting goes first and the run uses it.
            if (code != CMD_AUTOSET || std::find(queue_.begin(), queue_.end(), CMD_AUTOSET) == queue_.end())
                queue_.insert(run, code);
            return;
        }
        // A run executes or is posted: it is stopped, and its own completion resumes it
        // after the setting. A resumption already pending stays pending.
        if (session_.RunExecutingOrPosted()) wasIdle = 0;
        if (code != CMD_AUTOSET || std::find(queue_.begin(), queue_.end(), CMD_AUTOSET) == queue_.end())
            queue_.push_back(code);
    }
    RequestStop();
}

void CommandFlow::RequestStop() {
    session_.RequestStop();
}

void CommandFlow::Run() {
    RequestStop();
    Queue(CMD_RUN);
}

bool CommandFlow::RunActive() const {
    if (session_.RunExecutingOrPosted() || !wasIdle.load()) return true;
    std::lock_guard lock(queueMutex_);
    return std::find(queue_.begin(), queue_.end(), CMD_RUN) != queue_.end();
}

void CommandFlow::Start() {
    if (!RunActive()) {
        session_.runMode = triggerModeSelection.load();
        Run();
        return;
    }
    {
        // Stop: no queued run starts and no interrupted run resumes.
        std::lock_guard lock(queueMutex_);
        queue_.erase(std::remove(queue_.begin(), queue_.end(), CMD_RUN), queue_.end());
        wasIdle = 1;
    }
    RequestStop();
}

void CommandFlow::ForceTrigger() {
    session_.runMode = RUN_MODE_FORCE;
    Run();
}

void CommandFlow::SetTriggerMode(int mode) {
    triggerModeSelection = mode;
    session_.runMode = mode;
    if (!session_.idle) Run();
}

void CommandFlow::AutoSet() {
    if (demo) return;
    QueueSetting(CMD_AUTOSET);
}

int CommandFlow::Dispatch() {
    if (session_.busy || thread_.Pending() > 0) return -1;
    int code = CMD_CHECK;
    {
        std::lock_guard lock(queueMutex_);
        if (!queue_.empty()) {
            code = queue_.front();
            queue_.pop_front();
        }
    }
    if (code == CMD_AUTOSET && listener_) listener_->AutoSetDispatched();
    if (code == CMD_RUN) session_.MarkRunPosted();
    if (!thread_.Post(this, code) && code == CMD_RUN) session_.CancelPostedRun();
    return code;
}

void CommandFlow::OnCommandDone(int code) {
    session_.demo = demo.load();
    session_.deviceIndex = deviceIndex.load();
    session_.Execute(code);
    if (listener_) listener_->CommandExecuted(code);
    // The resumption is queued in the same step as the check, so that a Start pressed
    // meanwhile either prevents it or removes it.
    std::lock_guard lock(queueMutex_);
    if (!wasIdle) {
        session_.runMode = triggerModeSelection.load();
        queue_.push_back(CMD_RUN);
        wasIdle = 1;
    }
}

std::vector<int> CommandFlow::QueuedCommands() const {
    std::lock_guard lock(queueMutex_);
    return {queue_.begin(), queue_.end()};
}
