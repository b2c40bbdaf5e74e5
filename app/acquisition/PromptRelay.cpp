// SPDX-License-Identifier: GPL-3.0-or-later
// Relay of prompts from the acquisition thread to the user-interface thread.
#include "acquisition/PromptRelay.h"

// Turns a call from another thread into a task posted to the user-interface thread, then blocks
// the caller until that task stores its answer or Cancel sets the flag. Task and caller share
// their state through shared pointers, so a task that runs after the relay is gone still finds the
// flag and skips the question.
PromptRelay::PromptRelay(UserPrompts& ui, Poster post, std::thread::id uiThread)
    : ui_(ui), post_(std::move(post)), uiThread_(uiThread), shared_(std::make_shared<Shared>()) {}

PromptRelay::~PromptRelay() {
    Cancel();
}

void PromptRelay::Cancel() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->cancelled = true;
    }
    shared_->answered.notify_all();
}

int PromptRelay::Relay(std::function<int()> ask, int whenCancelled) {
    if (std::this_thread::get_id() == uiThread_) return ask();
    struct Answer {
        bool done = false;
        int value = 0;
    };
    auto answer = std::make_shared<Answer>();
    auto shared = shared_;
    {
        std::lock_guard lock(shared->mutex);
        if (shared->cancelled) return whenCancelled;
    }
    post_([shared, answer, ask = std::move(ask)] {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->cancelled) return;
        }
        // The mutex is not held while the question is open, so Cancel can still release the
        // waiting thread.
        const int value = ask();
        {
            std::lock_guard lock(shared->mutex);
            answer->value = value;
            answer->done = true;
        }
        shared->answered.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    // All questions share one condition variable, so a wake-up may belong to another one.
    shared->answered.wait(lock, [&] { return answer->done || shared->cancelled; });
    return answer->done ? answer->value : whenCancelled;
}

void PromptRelay::ShowMessage(const std::string& text) {
    UserPrompts& ui = ui_;
    Relay(
        [&ui, text] {
            ui.ShowMessage(text);
            return 0;
        },
        0);
}

int PromptRelay::ChooseInstrument(const std::vector<std::uint32_t>& locations) {
    UserPrompts& ui = ui_;
    return Relay([&ui, locations] { return ui.ChooseInstrument(locations); }, -1);
}
