// SPDX-License-Identifier: GPL-3.0-or-later
// Prompts of the acquisition thread are shown on the user-interface thread while the
// asking thread waits, and program exit releases a waiting thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>

#include "RecordingPrompts.h"
#include "acquisition/PromptRelay.h"

namespace {

// A user-interface thread with a task queue, like an event loop.
class UiLoop {
  public:
    UiLoop() : thread_([this] { Loop(); }) {}
    // Quitting does not drain the queue: Loop returns even when paused, and tasks still waiting
    // are dropped. A task already running finishes before the join returns.
    ~UiLoop() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Post(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_all();
    }
    // While paused, posted tasks stay queued in order, which lets a test hold a prompt unanswered;
    // a task already running goes on.
    void SetPaused(bool paused) {
        {
            std::lock_guard lock(mutex_);
            paused_ = paused;
        }
        wake_.notify_all();
    }
    std::thread::id Id() const { return thread_.get_id(); }

  private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || (!paused_ && !tasks_.empty()); });
            if (quit_) return;
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            // The task runs without the lock, so it can call Post or SetPaused itself, and other
            // threads can post meanwhile.
            lock.unlock();
            task();
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool quit_ = false;
    bool paused_ = false;
    // Declared last so that the mutex, the queue and the flags are built before Loop starts to use
    // them.
    std::thread thread_;
};

// Records on which thread each message was shown.
class ThreadNotingPrompts : public RecordingPrompts {
  public:
    explicit ThreadNotingPrompts(int choice) : RecordingPrompts(choice) {}
    void ShowMessage(const std::string& text) override {
        shownOn = std::this_thread::get_id();
        RecordingPrompts::ShowMessage(text);
    }
    // Written on the thread that shows the message and read by the test thread, hence atomic.
    std::atomic<std::thread::id> shownOn{};
};

// The 2 given to the prompts is their preset answer, so the worker getting it back shows that the
// relay returns the answer to the asking thread.
TEST(PromptRelay, WorkerMessagesAreShownOnTheUiThreadAndAnswered) {
    UiLoop ui;
    ThreadNotingPrompts prompts(2);
    PromptRelay relay(
        prompts, [&](std::function<void()> t) { ui.Post(std::move(t)); }, ui.Id());
    std::thread worker([&] {
        relay.ShowMessage("Set Trigger Error!");
        EXPECT_EQ(relay.ChooseInstrument({1, 2, 3}), 2);
    });
    worker.join();
    EXPECT_EQ(prompts.shownOn.load(), ui.Id());
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Set Trigger Error!"});
}

TEST(PromptRelay, WorkerWaitsUntilTheUiThreadAnswers) {
    UiLoop ui;
    ui.SetPaused(true);  // the box is not shown yet
    RecordingPrompts prompts;
    PromptRelay relay(
        prompts, [&](std::function<void()> t) { ui.Post(std::move(t)); }, ui.Id());
    // The explicit async launch matters: a deferred call would run only in get(), and wait_for
    // would then report deferred instead of timeout.
    auto asked = std::async(std::launch::async, [&] { relay.ShowMessage("Can't find hardware!"); });
    EXPECT_EQ(asked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    ui.SetPaused(false);
    asked.get();
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

TEST(PromptRelay, ExitReleasesAWaitingWorker) {
    UiLoop ui;
    ui.SetPaused(true);  // the user-interface thread is shutting down and shows nothing
    RecordingPrompts prompts;
    PromptRelay relay(
        prompts, [&](std::function<void()> t) { ui.Post(std::move(t)); }, ui.Id());
    auto asked = std::async(std::launch::async, [&] { return relay.ChooseInstrument({1, 2}); });
    EXPECT_EQ(asked.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    relay.Cancel();
    // The prompts' preset choice here is 0, so -1 can only come from the cancelled relay and not
    // from an answered list.
    EXPECT_EQ(asked.get(), -1);
    ui.SetPaused(false);
    relay.ShowMessage("later");  // asked on this (non-UI) thread after exit: not shown
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST(PromptRelay, AskedOnTheUiThreadItselfShowsDirectly) {
    RecordingPrompts prompts;
    // No thread id is passed, and the test's own thread must then count as the user-interface
    // thread. Any post fails the test, as no loop runs here to take the task.
    PromptRelay relay(prompts, [](std::function<void()>) { FAIL() << "nothing to post"; });
    relay.ShowMessage("Run in demo mode!");
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

}  // namespace
