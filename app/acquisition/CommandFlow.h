// SPDX-License-Identifier: GPL-3.0-or-later
// The view's side of the command flow: the command queue, settings that interrupt a run,
// the dispatch on the view's timer, and the resumption after a command. The view drives it
// from its timers and controls; the command-line tool drives it from its own loop.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "acquisition/CHardThread.h"

class HardwareSession;

// The view's reactions to the command flow; called on the acquisition thread, so a GUI
// hands them on to its own thread.
class CommandFlowListener {
  public:
    virtual ~CommandFlowListener() = default;
    // CMD_AUTOSET was posted: show the progress window, disable the AutoSet button.
    virtual void AutoSetDispatched() {}
    // A command has been executed (zoom, scroll bar and controls after 13 and 10).
    virtual void CommandExecuted(int /*code*/) {}
};

class CommandFlow : public CommandReceiver {
  public:
    CommandFlow(HardwareSession& session, CHardThread& thread);

    // The view's own copies, written into the session before every command.
    std::atomic<int> demo{0};
    std::atomic<int> deviceIndex{0};
    // The Trigger Mode list's selection (0 Auto, 1 Normal, 2 Single).
    std::atomic<int> triggerModeSelection{0};
    // 0 while a run that a setting interrupted waits to be resumed after it.
    std::atomic<int> wasIdle{1};

    void SetListener(CommandFlowListener* listener) { listener_ = listener; }

    // Start-up: searches for the instrument and takes over its outcome (status 1 or 3,
    // the device index and the demo flag).
    int StartUp();

    // Appends a code; CMD_AUTOSET only when it is not queued already.
    void Queue(int code);
    // A changed setting, sent before the next capture: while a run waits in the queue the
    // code goes ahead of it; while a run executes or is posted, the run is stopped, the code
    // queued and the run resumed after it.
    void QueueSetting(int code);
    // Stops a running acquisition, or skips the run posted and not yet begun; nothing when
    // none runs.
    void RequestStop();
    // Stops, then queues CMD_RUN.
    void Run();

    // Whether a run executes, is posted, waits in the queue or waits to be resumed: the
    // Start button then reads Stop.
    bool RunActive() const;

    // The panel's buttons and the Trigger Mode list. Start stops an active run, including
    // one that waits in the queue or to be resumed.
    void Start();
    void ForceTrigger();
    void SetTriggerMode(int mode);
    void AutoSet();

    // The dispatch tick: nothing while the session is busy (or a posted command has not
    // finished); else posts the first queued code, or CMD_CHECK. Returns the code posted,
    // or −1.
    int Dispatch();

    // On the acquisition thread, for every command.
    void OnCommandDone(int code) override;

    std::vector<int> QueuedCommands() const;

  private:
    HardwareSession& session_;
    CHardThread& thread_;
    CommandFlowListener* listener_ = nullptr;
    mutable std::mutex queueMutex_;
    std::deque<int> queue_;
};
