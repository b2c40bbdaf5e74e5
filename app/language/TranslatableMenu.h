// SPDX-License-Identifier: GPL-3.0-or-later
// The menu tree the language table renames: items addressed by their position path.
#pragma once

#include <span>
#include <string>

namespace shell {

// A path is the positions from the menu bar down: {p} a top-level menu, {p, q} an item of
// it, {p, q, r} an item of that item's submenu. Positions count separators too.
class TranslatableMenu {
  public:
    virtual ~TranslatableMenu() = default;
    // Number of items in the menu at path ({} is the menu bar); 0 for an item without submenu.
    virtual int ItemCount(std::span<const int> path) const = 0;
    virtual bool IsSeparator(std::span<const int> path) const = 0;
    // Replaces the item's text; its command and submenu stay as they are.
    virtual void SetText(std::span<const int> path, const std::string& text) = 0;
};

}  // namespace shell
