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
    wasIdle = session_.idle.load();
    // Queued before the stop: the stopped run's own completion already resumes the run,
    // and its CMD_RUN must come after the setting, or the run resumes at the old setting
    // and holds the setting back until the next stop.
    Queue(code);
    RequestStop();
}

void CommandFlow::RequestStop() {
    session_.RequestStop();
}

void CommandFlow::Run() {
    RequestStop();
    Queue(CMD_RUN);
}

void CommandFlow::Start() {
    if (session_.idle) {
        session_.runMode = triggerModeSelection.load();
        Run();
    } else {
        RequestStop();
    }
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
    thread_.Post(this, code);
    return code;
}

void CommandFlow::OnCommandDone(int code) {
    session_.demo = demo.load();
    session_.deviceIndex = deviceIndex.load();
    session_.Execute(code);
    if (listener_) listener_->CommandExecuted(code);
    if (!wasIdle) {
        session_.runMode = triggerModeSelection.load();
        Run();
        wasIdle = 1;
    }
}

std::vector<int> CommandFlow::QueuedCommands() const {
    std::lock_guard lock(queueMutex_);
    return {queue_.begin(), queue_.end()};
}
