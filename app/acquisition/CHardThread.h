// SPDX-License-Identifier: GPL-3.0-or-later
// The acquisition thread: a worker with its own queue of (view, code) messages that runs
// each command by calling the view's completion handler on the worker.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// What the acquisition thread calls for every command it receives.
class CommandReceiver {
  public:
    virtual ~CommandReceiver() = default;
    virtual void OnCommandDone(int code) = 0;
};

class CHardThread {
  public:
    CHardThread() = default;
    ~CHardThread();
    CHardThread(const CHardThread&) = delete;
    CHardThread& operator=(const CHardThread&) = delete;

    // Starts the worker; it calls `view` for every message.
    void Start(CommandReceiver* view);
    // Posts the message (view, code). The handler calls the view stored at Start, as the
    // message's view is always that one. False when the worker is not running.
    bool Post(CommandReceiver* view, int code);
    // Messages posted and not yet handled to the end.
    int Pending() const { return pending_.load(); }
    // Ends the loop after the message being handled and waits for the worker; messages
    // still queued are dropped. The owner first ends a running command (session exit).
    void Quit();
    bool Running() const { return worker_.joinable(); }

  private:
    void Loop();

    CommandReceiver* view_ = nullptr;
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<int> messages_;  // the codes; every message's view is view_
    bool quit_ = false;
    std::atomic<int> pending_{0};
};
