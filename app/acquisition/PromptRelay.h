// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the acquisition thread's messages and questions to the user on the user-interface
// thread and makes the asking thread wait for the answer, as a modal box would.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "base/UserPrompts.h"

class PromptRelay : public UserPrompts {
  public:
    // Runs a task on the user-interface thread (a GUI queues it to its event loop).
    using Poster = std::function<void(std::function<void()>)>;

    // `ui` answers on the user-interface thread, whose id is `uiThread`; asked from that
    // thread itself, the relay asks `ui` directly.
    PromptRelay(UserPrompts& ui, Poster post, std::thread::id uiThread = std::this_thread::get_id());
    ~PromptRelay() override;

    void ShowMessage(const std::string& text) override;
    int ChooseInstrument(const std::vector<std::uint32_t>& locations) override;

    // Program exit: every waiting question returns at once (a message as dismissed, the
    // instrument list as cancelled) and later questions are not shown.
    void Cancel();

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable answered;
        bool cancelled = false;
    };
    int Relay(std::function<int()> ask, int whenCancelled);

    UserPrompts& ui_;
    Poster post_;
    std::thread::id uiThread_;
    std::shared_ptr<Shared> shared_;
};
