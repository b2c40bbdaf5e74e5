// SPDX-License-Identifier: GPL-3.0-or-later
// The one owner of a session's acquisition: the acquisition thread, the command flow, the
// hook called after every capture, and stop, suspend, resume and shutdown. The window and
// korvix-cli capture drive the acquisition through it, each with its own prompts and hook.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "acquisition/CHardThread.h"
#include "acquisition/CommandFlow.h"

class HardwareSession;
class UserPrompts;

class AcquisitionRun {
  public:
    static constexpr std::chrono::milliseconds kStopWait{1000};

    explicit AcquisitionRun(HardwareSession& session);
    ~AcquisitionRun();
    AcquisitionRun(const AcquisitionRun&) = delete;
    AcquisitionRun& operator=(const AcquisitionRun&) = delete;

    HardwareSession& Session() { return session_; }
    CommandFlow& Flow() { return flow_; }
    const CommandFlow& Flow() const { return flow_; }

    // Wiring, before Start. The prompts answer the acquisition thread's messages (a GUI
    // relays them to its own thread); the hook runs on the acquisition thread after every
    // capture stored; the listener hears of dispatched and executed commands.
    void SetPrompts(UserPrompts* prompts);
    void SetCaptureHook(std::function<void()> hook);
    void SetListener(CommandFlowListener* listener) { flow_.SetListener(listener); }

    // Starts the acquisition thread (once); StartUp then searches for the instrument.
    void Start();
    int StartUp() { return flow_.StartUp(); }
    bool Running() const { return thread_.Running(); }

    // One dispatch tick of the owner's timer: the next queued command, or the instrument
    // check; nothing while suspended or while a command executes or is posted. The code
    // posted, or −1.
    int Dispatch();

    // No command executes or is posted.
    bool Idle() const;
    // Idle, and nothing queued but the instrument check.
    bool Quiet() const;

    // Stops the executing run or AutoSet, skips a posted run, and waits until no command
    // executes or is posted, at most `limit`. False when the limit came first: a lost
    // instrument's wait is not ended by a stop.
    bool StopAndWait(std::chrono::milliseconds limit = kStopWait);
    // Before a dialog that talks to the instrument itself: stop and wait, and post nothing
    // until Resume.
    bool Suspend(std::chrono::milliseconds limit = kStopWait);
    void Resume() { suspended_ = false; }
    bool Suspended() const { return suspended_.load(); }

    // Program exit: ends every wait of the acquisition and the thread; the session keeps no
    // prompts and no hook of this owner.
    void Shutdown();
    // Program exit with a bound: ends every wait and gives the command that executes
    // `limit` to end, then ends the thread as Shutdown does. False when the command is still
    // in an instrument call that the instrument does not answer (a read waits out its own
    // timeout): the thread is left to it, and the owner must then leave the process without
    // destroying this run.
    bool ShutdownWithin(std::chrono::milliseconds limit);

  private:
    HardwareSession& session_;
    CHardThread thread_;
    CommandFlow flow_;
    std::atomic<bool> suspended_{false};
};
