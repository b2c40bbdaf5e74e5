// SPDX-License-Identifier: GPL-3.0-or-later
// Tasks handed from the acquisition thread to the user-interface thread.
#include "ui/display/ThreadMailbox.h"

#include <utility>

void ThreadMailbox::Post(std::function<void()> task) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        wake = !std::exchange(wakePosted_, true);
    }
    // Named, not a functor: the queued call is Qt's alone and holds nothing of ours.
    if (wake) QMetaObject::invokeMethod(this, "RunPosted", Qt::QueuedConnection);
}

void ThreadMailbox::RunPosted() {
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        wakePosted_ = false;
    }
    for (auto& task : tasks) task();
}
