// The document's questions on top of the messages every part of core puts to the user.
#pragma once

#include <optional>
#include <string>

#include "base/UserPrompts.h"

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
};
