// SPDX-License-Identifier: GPL-3.0-or-later
// The program's messages and questions as Qt dialogs, or on standard error when the
// program runs unattended (the screenshot mode), so that no box waits for a click.
#pragma once

#include <string>

#include "document/DocumentPrompts.h"

class QString;
class QWidget;
namespace shell {
class LanguageTable;
}

// A filter of the form "Data File(*.kvx)|*.kvx|All Files(*.*)|*.*||" as Qt's file dialogs take
// it: "Data File(*.kvx);;All Files(*.*)"; a description without its patterns gets them added.
QString QtFilter(const std::string& filter);

class QtPrompts : public DocumentPrompts {
  public:
    QtPrompts(QWidget* parent, bool unattended) : parent_(parent), unattended_(unattended) {}

    // The table the instrument list takes its texts from (the built-in one when none).
    void SetLanguage(const shell::LanguageTable* language) { language_ = language; }

    void ShowMessage(const std::string& text) override;
    int ChooseInstrument(const std::vector<std::uint32_t>& locations) override;
    Answer AskYesNoCancel(const std::string& text) override;
    std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& defaultExtension,
                                              const std::string& filter) override;
    std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& defaultExtension,
                                              const std::string& filter) override;
    bool ConfirmLargeExport(const std::string& text) override;
    std::unique_ptr<ExportProgress> ShowExportProgress(std::uint64_t totalBytes) override;

  private:
    const shell::LanguageTable& Language() const;

    QWidget* parent_;
    bool unattended_;
    const shell::LanguageTable* language_ = nullptr;
};
