// SPDX-License-Identifier: GPL-3.0-or-later
// The acquisition thread's message loop.
#include "acquisition/CHardThread.h"

// Runs posted codes one at a time, in posting order, on a single worker. Post queues a code under
// the mutex and wakes Loop, which releases the mutex before calling the view, so a handler may
// post again. Quit lets the current handler finish.
CHardThread::~CHardThread() {
    Quit();
}

void CHardThread::Start(CommandReceiver* view) {
    if (worker_.joinable()) return;
    view_ = view;
    {
        std::lock_guard lock(mutex_);
        quit_ = false;
    }
    worker_ = std::thread([this] { Loop(); });
}

bool CHardThread::Post(CommandReceiver* /*view*/, int code) {
    {
        std::lock_guard lock(mutex_);
        if (quit_ || !worker_.joinable()) return false;
        messages_.push_back(code);
        ++pending_;
    }
    wake_.notify_one();
    return true;
}

void CHardThread::Quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    // A handler may call Quit on the worker, which cannot join itself.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    std::lock_guard lock(mutex_);
    // Dropped codes never reach Loop's decrement: three left queued take three off here.
    pending_ -= static_cast<int>(messages_.size());
    messages_.clear();
}

void CHardThread::Loop() {
    for (;;) {
        int code;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !messages_.empty(); });
            if (quit_) return;
            code = messages_.front();
            messages_.pop_front();
        }
        if (view_) view_->OnCommandDone(code);
        --pending_;
    }
}
