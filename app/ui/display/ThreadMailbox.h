// SPDX-License-Identifier: GPL-3.0-or-later
// Tasks handed from the acquisition thread to the user-interface thread.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

// Qt's queued calls would carry the tasks, but Qt keeps its queue and the reference counts
// of queued functors under locks and atomics of its own, which ThreadSanitizer (and any
// reader of this code) cannot see pairing the thread's writes with the window's reads. The
// tasks therefore pass through a lock of the program's own; Qt only wakes the receiver, by
// a queued call that carries nothing. A task still waiting when the mailbox goes is dropped.
class ThreadMailbox : public QObject {
    Q_OBJECT

  public:
    ThreadMailbox() = default;

    // Any thread: `task` runs on the mailbox's thread soon, after the tasks posted before.
    void Post(std::function<void()> task);

  private Q_SLOTS:
    void RunPosted();

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;  // under mutex_
    bool wakePosted_ = false;                  // under mutex_
};
