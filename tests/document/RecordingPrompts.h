// SPDX-License-Identifier: GPL-3.0-or-later
// A DocumentPrompts that records what it was asked and answers from a script.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "document/DocumentPrompts.h"

// Stands in for the user: a test fills in the answers, runs the code that asks, then reads what
// was shown or asked. Both file dialogs go through Next, which notes the request and takes one
// answer from a shared queue.
class RecordingPrompts : public DocumentPrompts {
  public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    // Answers -1 whatever the list holds, and leaves no record of the call.
    int ChooseInstrument(const std::vector<std::uint32_t>&) override { return -1; }
    Answer AskYesNoCancel(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& extension,
                                              const std::string& filter) override {
        return Next(title, extension, filter);
    }
    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& extension,
                                              const std::string& filter) override {
        return Next(title, extension, filter);
    }

    // Not used up like the file answers: it serves each question until the test sets another.
    Answer answer = Answer::kNo;
    // Open and save dialogs share this queue, so the entries must stand in the order the dialogs
    // appear.
    std::deque<std::optional<std::string>> files;  // answers of the file dialogs
    std::vector<std::string> messages, questions, titles;
    std::vector<std::string> fileTypes;  // "extension|filter" of each file dialog

  private:
    std::optional<std::string> Next(const std::string& title, const std::string& extension,
                                    const std::string& filter) {
        titles.push_back(title);
        fileTypes.push_back(extension + "|" + filter);
        // By now the request is recorded, so a test can still check a dialog it gave no answer
        // for.
        if (files.empty()) return std::nullopt;
        // A copy, since pop_front destroys the element.
        auto f = files.front();
        files.pop_front();
        return f;
    }
};
