// SPDX-License-Identifier: GPL-3.0-or-later
// The language table: texts by numeric id from the built-in English table or a language file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "language/LanguageFile.h"
#include "language/TranslatableMenu.h"

namespace shell {

class LanguageTable {
  public:
    static constexpr int kBuiltInIndex = -1;
    static constexpr int kFirstMenuId = 800;
    static constexpr int kMenuIdStep = 100;
    // The language's own name in every table.
    static constexpr int kLanguageNameId = 8888;
    // Most language files a folder scan lists (the count is 16-bit).
    static constexpr std::size_t kMaxFiles = 1000;

    // Starts with the built-in English table loaded.
    LanguageTable();

    void SetFolder(const std::string& path) { folder = path; }
    const std::string& Folder() const { return folder; }
    int CurrentIndex() const { return currentIndex; }
    // Sets the index without loading (lan.set reading).
    void SetCurrentIndex(int index) { currentIndex = index; }

    // Lists the files of `folder` with the extension "lug" that are language files with a
    // language name (id 8888), sorted by file name. A missing folder lists none.
    void ScanLanguageFiles();
    // Loads language file `index`, or the built-in table for -1. An index that names no
    // listed file, or a file that holds no texts, loads the built-in table and sets the
    // index to -1, so that no menu or message is left empty.
    void LoadLanguage(int index);

    std::uint16_t FileCount() const { return fileCount; }
    // Display name of language file i; empty outside the list.
    std::string LanguageName(int i) const;
    std::string FileName(int i) const;

    // The text of the first entry whose id is exactly the decimal text of id; empty if none.
    std::string GetText(long long id) const;
    // The same, or the built-in English text where this table has none: for the program's
    // additions, which a language file made before them lacks (a blank would hide them).
    std::string TextOrEnglish(long long id) const;
    // Whether id has an entry; its text in `text` then.
    bool FindText(long long id, std::string& text) const;
    // The text for a dialog control: the first entry whose id has the decimal value
    // controlId. nullopt when none (the control keeps its own text).
    std::optional<std::string> ControlText(long long controlId) const;
    // The menu text of id with every "#" turned into a tab; nullopt when the id has none.
    std::optional<std::string> MenuText(long long id) const;

    // Id of the menu item at a position path: {p} → 800 + p, {p, q} → (800 + p)·100 + q,
    // {p, q, r} → ((800 + p)·100 + q)·100 + r.
    static long long MenuItemId(std::span<const int> path);
    // Renames the top-level menus from position firstTopLevel on, their items and their
    // items' submenu items (separators skipped) to the menu texts of their ids.
    void ApplyToMenu(TranslatableMenu& menu, int firstTopLevel) const;

    std::size_t ItemCount() const { return keys.size(); }

  private:
    void LoadBuiltIn();
    void SetItems(std::vector<LanguageItem> items);

    int currentIndex = kBuiltInIndex;
    std::string folder;
    std::string extension = "lug";
    std::uint16_t fileCount = 0;
    std::vector<std::string> fileNames;
    std::vector<std::string> languageNames;
    std::vector<std::string> keys;
    std::vector<std::string> texts;
};

}  // namespace shell
