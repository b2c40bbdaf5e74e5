// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar as the language table sees it: entries by position path, renamed in place.
#pragma once

#include "language/TranslatableMenu.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

// The menu of the frame's menu bar that holds `action` (the features find their menus by a
// command's action), or nullptr.
QMenu* MenuOf(QMainWindow& frame, QAction* action);

// Entries added beside the menu bar's own (with this property set to true) keep their own
// texts: the position paths skip them, so the entries' language ids stay where they are.
constexpr const char* kOwnTextProperty = "korvixOwnText";

class MenuBarTexts : public shell::TranslatableMenu {
  public:
    explicit MenuBarTexts(QMenuBar* bar) : bar_(bar) {}

    int ItemCount(std::span<const int> path) const override;
    bool IsSeparator(std::span<const int> path) const override;
    void SetText(std::span<const int> path, const std::string& text) override;

    // The action at a path ({p} is a top-level menu's own action), or nullptr.
    QAction* ActionAt(std::span<const int> path) const;

  private:
    QMenuBar* bar_;
};
