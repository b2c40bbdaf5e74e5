// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the language table: built-in texts, language files, fall-back, menu numbering.
#include <gtest/gtest.h>

#include <set>

#include "common/TempFolder.h"
#include "language/LanguageFile.h"
#include "language/LanguageTable.h"
#include "resources/BuiltInLanguage.h"

using shell::LanguageFile;
using shell::LanguageTable;

namespace {

// An id without an entry, negative ones included, gives an empty text and no error. The odd
// spellings are the table's actual texts and are compared letter by letter.
TEST(LanguageTable, BuiltInTexts) {
    LanguageTable table;
    struct Case {
        long long id;
        const char* text;
    } cases[] = {
        {10509, "This is not Korvix project!"},
        {12345, ""},
        {8888, " English"},
        {80007, "Rxport File When Trigger"},
        {80106, "Zoom In#Ctrk+1"},  // first of three entries with this id
        {8030301, "M1"},
        {10061, "Nomal"},
        {1787, "Bothe Trigger A and Trigger B are Satisfied"},
        {2031, "Data is avalible when CS is low"},
        {10508, "Couldn't save file:"},
        {10511, "This file is Invalid! Can't open it!"},
        {80502, "Celbrate"},
        {800, "File"},
        {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(table.GetText(c.id), c.text) << c.id;
    // -1 stands for the built-in table; language files count from 0.
    EXPECT_EQ(table.CurrentIndex(), -1);
    // and the program's own additions, ids 30001 … 30023, 30101 … 30105, 30201 … 30211,
    // 30301 … 30307, 30401 … 30422, 30501 … 30503, 30601 … 30617, 30801 … 30811 but 30803,
    // 30901 … 30919, 31001
    EXPECT_EQ(table.ItemCount(), 193u + 23u + 5u + 11u + 7u + 22u + 3u + 17u + 10u + 19u + 1u);
}

// GetText looks for the id written as "100", which the file's "0100" doesn't match, while
// ControlText compares the numbers and finds it. ControlText returns nullopt for an unknown id, so
// a control can tell "no entry" from an empty text.
TEST(LanguageTable, ControlTextComparesDecimalValues) {
    TempFolder folder;
    folder.Write("a.lug", LanguageFile::Encode("[App]\r\n8888= A\r\n0100=Titel\r\n"));
    LanguageTable table;
    table.SetFolder(folder.path.string());
    table.ScanLanguageFiles();
    table.LoadLanguage(0);
    EXPECT_EQ(table.GetText(100), "");  // the id text must match exactly
    EXPECT_EQ(table.ControlText(100), "Titel");
    EXPECT_EQ(table.ControlText(1002), std::nullopt);  // keeps its own text
}

// A file is listed only if it parses and has a text for id 8888, which is its language name. Here
// c.lug lacks that id, d.lug doesn't parse, e.txt has another extension and f.lug is a folder. The
// extension's case doesn't matter, nor does the place of 8888 in the file.
TEST(LanguageTable, ScanListsOnlyNamedLanguageFilesInNameOrder) {
    TempFolder folder;
    folder.Write("b.lug", LanguageFile::Encode("[App]\r\n8888= Beta\r\n800=B-File\r\n"));
    folder.Write("a.LUG", LanguageFile::Encode("[App]\r\n800=A-File\r\n8888= Alpha\r\n"));
    folder.Write("c.lug", LanguageFile::Encode("[App]\r\n800=No name\r\n"));
    folder.Write("d.lug", {'n', 'o', 't'});
    folder.Write("e.txt", LanguageFile::Encode("[App]\r\n8888= Text\r\n"));
    std::filesystem::create_directory(folder.path / "f.lug");
    LanguageTable table;
    table.SetFolder(folder.path.string());
    table.ScanLanguageFiles();
    ASSERT_EQ(table.FileCount(), 2);
    EXPECT_EQ(table.LanguageName(0), " Alpha");
    EXPECT_EQ(table.LanguageName(1), " Beta");
    // An index past the end gives an empty name.
    EXPECT_EQ(table.LanguageName(2), "");
    table.LoadLanguage(1);
    EXPECT_EQ(table.CurrentIndex(), 1);
    EXPECT_EQ(table.GetText(800), "B-File");
    // A loaded file replaces the built-in table as a whole; an id it lacks isn't looked up there.
    EXPECT_EQ(table.GetText(10509), "");  // not in that file
    table.LoadLanguage(-1);
    EXPECT_EQ(table.GetText(800), "File");
}

TEST(LanguageTable, MissingFolderListsNothing) {
    LanguageTable table;
    table.SetFolder("/nonexistent/korvix/Language");
    table.ScanLanguageFiles();
    EXPECT_EQ(table.FileCount(), 0);
}

// The index can be set before the folder is scanned, so it is not checked until LoadLanguage.
// There 5 names neither of the two files, and the current index becomes -1 along with the texts.
// Other negative values also select the built-in table.
TEST(LanguageTable, IndexNamingNoFileFallsBackToBuiltIn) {
    TempFolder folder;
    folder.Write("a.lug", LanguageFile::Encode("[App]\r\n8888= A\r\n800=A\r\n"));
    folder.Write("b.lug", LanguageFile::Encode("[App]\r\n8888= B\r\n800=B\r\n"));
    LanguageTable table;
    table.SetFolder(folder.path.string());
    table.SetCurrentIndex(5);  // as read from lan.set
    table.ScanLanguageFiles();
    table.LoadLanguage(table.CurrentIndex());
    EXPECT_EQ(table.CurrentIndex(), -1);
    EXPECT_EQ(table.GetText(800), "File");
    table.LoadLanguage(-7);
    EXPECT_EQ(table.GetText(10509), "This is not Korvix project!");
}

// The list from the scan still holds a.lug, but LoadLanguage reads the file again and finds an odd
// number of bytes. It then falls back to the built-in table instead of keeping an empty one.
TEST(LanguageTable, FileThatTurnedUnreadableFallsBackToBuiltIn) {
    TempFolder folder;
    folder.Write("a.lug", LanguageFile::Encode("[App]\r\n8888= A\r\n800=A\r\n"));
    LanguageTable table;
    table.SetFolder(folder.path.string());
    table.ScanLanguageFiles();
    folder.Write("a.lug", {0xFF, 0xFE, 'x'});
    table.LoadLanguage(0);
    EXPECT_EQ(table.CurrentIndex(), -1);
    EXPECT_EQ(table.GetText(800), "File");
}

// The top-level position is added to 800, and each deeper level appends its position as two
// decimal digits. For {0, 7, 1}: 800, then 80007, then 8000701.
TEST(LanguageTable, MenuItemIds) {
    struct Case {
        std::vector<int> path;
        long long id;
    } cases[] = {
        {{0}, 800},      {{5}, 805},           {{0, 7}, 80007},      {{0, 7, 1}, 8000701},
        {{1, 6}, 80106}, {{4, 0, 0}, 8040000}, {{3, 3, 1}, 8030301},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageTable::MenuItemId(c.path), c.id);
}

// A menu tree in memory; "-" is a separator.
struct FakeItem {
    // Left non-explicit so that the nested braces in ResourceMenu can build items directly from
    // text and children.
    FakeItem(std::string t, std::vector<FakeItem> c = {}) : text(std::move(t)), children(std::move(c)) {}
    std::string text;
    std::vector<FakeItem> children;
};

class FakeMenu : public shell::TranslatableMenu {
  public:
    std::vector<FakeItem> bar;

    // An empty path gives the menu bar itself; each number then steps into that item's children.
    // Positions aren't checked, so a path must name existing items.
    const std::vector<FakeItem>* Level(std::span<const int> path) const {
        const std::vector<FakeItem>* items = &bar;
        for (int p : path) items = &(*items)[p].children;
        return items;
    }
    // The path must not be empty: its last number picks the item, and the ones before it pick the
    // level.
    FakeItem& At(std::span<const int> path) {
        auto* items = const_cast<std::vector<FakeItem>*>(Level(path.first(path.size() - 1)));
        return (*items)[path.back()];
    }
    int ItemCount(std::span<const int> path) const override { return static_cast<int>(Level(path)->size()); }
    bool IsSeparator(std::span<const int> path) const override {
        // At is not const because SetText writes through its result; this call only reads the
        // text, so the cast changes nothing.
        return const_cast<FakeMenu*>(this)->At(path).text == "-";
    }
    void SetText(std::span<const int> path, const std::string& text) override { At(path).text = text; }
};

// The order matters, because ids come from positions and separators take up positions too. With
// separators at 3 and 8, Print is at 9 and gets id 80009; Zoom In, after the separator at 5 in the
// second menu, gets 80106.
FakeMenu ResourceMenu() {
    FakeMenu m;
    m.bar = {
        {"&File",
         {{"New"},
          {"Load"},
          {"Save"},
          {"-"},
          {"CSV"},
          {"TXT"},
          {"BMP"},
          {"Export File When Trigger", {{"Setup"}, {"Enable"}}},
          {"-"},
          {"Print"},
          {"Exit"}}},
        {"&View",
         {{"Background"},
          {"Grid"},
          {"Trigger"},
          {"Mark"},
          {"Measurement"},
          {"-"},
          {"Zoom In"},
          {"Zoom Out"},
          {"Zoom All"}}},
    };
    return m;
}

// In the table # parts a text from its shortcut, and the menu receives a tab in its place. Where
// the table has no text, the item keeps the one it had.
TEST(LanguageTable, ApplyToMenuWithBuiltInTable) {
    LanguageTable table;
    FakeMenu menu = ResourceMenu();
    table.ApplyToMenu(menu, 0);
    EXPECT_EQ(menu.bar[0].text, "File");
    EXPECT_EQ(menu.bar[0].children[7].text, "Rxport File When Trigger");
    EXPECT_EQ(menu.bar[0].children[7].children[1].text, "Enable");
    EXPECT_EQ(menu.bar[0].children[3].text, "-");  // separators keep theirs
    EXPECT_EQ(menu.bar[0].children[9].text, "Print...\tCtrl+P");
    EXPECT_EQ(menu.bar[1].children[6].text, "Zoom In\tCtrk+1");
    EXPECT_EQ(menu.bar[1].children[7].text, "Zoom Out");  // 80107 has no text
    EXPECT_EQ(menu.bar[1].children[8].text, "Zoom All");  // nor 80108
}

// The second argument is the first top-level position to translate; those before it are left
// alone, here with the & still in place. Ids still count from the start of the bar, so position 1
// is looked up as 801 and not as 800.
TEST(LanguageTable, ApplyToMenuFromLaterTopLevelPosition) {
    LanguageTable table;
    FakeMenu menu = ResourceMenu();
    table.ApplyToMenu(menu, 1);
    EXPECT_EQ(menu.bar[0].text, "&File");
    EXPECT_EQ(menu.bar[1].text, "View");
}

// Works on the shipped resource folder, so a new built-in id needs a German text before this
// passes.
TEST(LanguageTable, ShippedGermanFileCoversEveryBuiltInId) {
    LanguageTable table;
    table.SetFolder(std::string(KORVIX_RESOURCE_DIR) + "/Language");
    table.ScanLanguageFiles();
    ASSERT_GE(table.FileCount(), 1);
    int german = -1;
    for (int i = 0; i < table.FileCount(); ++i)
        if (table.LanguageName(i) == " Deutsch") german = i;
    ASSERT_GE(german, 0);

    std::set<std::string> builtInIds;
    // The built-in text goes through the same encoder and reader as a file, and the set merges ids
    // that occur more than once.
    for (const auto& item : LanguageFile::Parse(LanguageFile::Encode(resources::BuiltInLanguageText())))
        builtInIds.insert(item.id);
    table.LoadLanguage(german);
    // A failed load falls back to the built-in table, which has texts for these ids itself;
    // without this check the loop would then pass on the wrong language.
    ASSERT_EQ(table.CurrentIndex(), german);
    for (const auto& id : builtInIds) EXPECT_FALSE(table.GetText(std::stoll(id)).empty()) << id;
    EXPECT_EQ(table.GetText(10509), "Dies ist kein Korvix-Projekt!");
}

}  // namespace
