// SPDX-License-Identifier: GPL-3.0-or-later
// The document's questions on top of the messages every part of core puts to the user.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/UserPrompts.h"
#include "document/ExportProgress.h"

// Texts of the export prompts, among the program's additions to the language table
// (shell/ExtraTexts.h lists the rest); "%1" stands for the size, as "3000000000 bytes (3.0 GB)".
constexpr int kTextLargeExport = 30020;  // "The table will take %1. Export it?"
constexpr int kTextExporting = 30021;    // "Exporting %1"

class DocumentPrompts : public UserPrompts {
  public:
    enum class Answer { kYes, kNo, kCancel };

    // A message box with Yes, No and Cancel.
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
    // File dialogs; nullopt when cancelled. `filter` is in the "Name|pattern|…||" form. The
    // save dialog confirms overwriting an existing file itself.
    virtual std::optional<std::string> ChooseOpenFile(const std::string& title,
                                                      const std::string& defaultExtension,
                                                      const std::string& filter) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const std::string& title,
                                                      const std::string& defaultExtension,
                                                      const std::string& filter) = 0;
    // Asked before a sample table larger than a gigabyte is written; false cancels it.
    virtual bool ConfirmLargeExport(const std::string& /*text*/) { return true; }
    // What shows a long export's progress and offers to cancel it; none by default.
    virtual std::unique_ptr<ExportProgress> ShowExportProgress(std::uint64_t /*totalBytes*/) {
        return nullptr;
    }
};

// The answers of a capture without the window (korvix-cli capture, the Python module): No to
// every question, no file chosen. Messages and the choice of instrument are left to it.
class UnattendedPrompts : public DocumentPrompts {
  public:
    Answer AskYesNoCancel(const std::string&) override { return Answer::kNo; }
    std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return std::nullopt;
    }
};
