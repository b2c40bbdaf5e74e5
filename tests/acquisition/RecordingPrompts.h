// SPDX-License-Identifier: GPL-3.0-or-later
// Prompts for tests: records every message and answers the instrument list with a preset
// choice. Safe to call from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/UserPrompts.h"

class RecordingPrompts : public UserPrompts {
  public:
    explicit RecordingPrompts(int choice = 0) : choice_(choice) {}

    void ShowMessage(const std::string& text) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(text);
    }
    int ChooseInstrument(const std::vector<std::uint32_t>& locations) override {
        std::lock_guard lock(mutex_);
        offered_ = locations;
        return choice_;
    }
    std::vector<std::string> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<std::uint32_t> Offered() const {
        std::lock_guard lock(mutex_);
        return offered_;
    }

  private:
    mutable std::mutex mutex_;
    int choice_;
    std::vector<std::string> messages_;
    std::vector<std::uint32_t> offered_;
};
