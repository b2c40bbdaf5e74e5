// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar's table: order, language text ids by position, shortcuts and the tool bar.
#include <gtest/gtest.h>

#include "language/LanguageTable.h"
#include "shell/MainMenu.h"

using shell::MenuCommand;

namespace {

// Pins the main menu as a tree of entries that can be found by command or by position. The id
// checks go from a command to its text id and on to the built-in English text. The shortcut and
// tool bar checks go from a command to its path with MenuPathOf, and from that path to the entry
// with MenuEntryAt. An id encodes a position, so moving an entry also changes the language text it
// gets, and the expected tables here have to change with it.
struct IdCase {
    MenuCommand command;
    long long textId;
    const char* englishText;  // the built-in table's text of that id ("" when it has none)
};

// Every id follows from the position once "Enable Compress" is gone; the built-in English
// text of that id shows the entry is the one the table means.
TEST(MainMenu, TextIdsFollowThePositions) {
    // Directly below a top-level menu the id is 80000 + 100 * menu + position, both counted from
    // 0: Help is menu 5 and About its entry 1, which gives 80501. One level deeper the parent's id
    // is multiplied by 100 and the position added, so entry 1 below 80007 is 8000701. Numbers left
    // out of the list, such as 80003, still take up a position.
    const IdCase cases[] = {
        {MenuCommand::kNewProject, 80000, "New Project"},
        {MenuCommand::kLoadProject, 80001, "Load Project"},
        {MenuCommand::kSaveProject, 80002, "Save Project"},
        {MenuCommand::kExportCsv, 80004, "Export As CSV File"},
        {MenuCommand::kExportBmp, 80006, "Export As BMP File"},
        {MenuCommand::kExportOnTriggerSetup, 8000700, "Setup..."},
        {MenuCommand::kExportOnTriggerEnable, 8000701, "Enable"},
        {MenuCommand::kPrint, 80009, "Print...\tCtrl+P"},
        {MenuCommand::kExit, 80010, "Exit...\tCtrl+X"},
        {MenuCommand::kBackgroundColor, 80100, "Background Color"},
        {MenuCommand::kShowMeasurement, 80104, "Show Measurement"},
        {MenuCommand::kZoomIn, 80106, "Zoom In\tCtrk+1"},
        {MenuCommand::kZoomOut, 80107, ""},
        {MenuCommand::kZoomAll, 80108, ""},
        {MenuCommand::kSignalNameSetup, 80200, "Signals Name Setup"},
        {MenuCommand::kBusSetup, 80201, "Bus Setup\tCtrl+B"},
        {MenuCommand::kTriggerSetup, 80202, "Trigger Setup\tCtrl+R"},
        {MenuCommand::kEnableCompress, 0, ""},
        {MenuCommand::kScrollToFirstSample, 80300, "Scroll to First Sample\tCtrl+F"},
        {MenuCommand::kScrollToLastSample, 80302, "Scroll to Last Sample\tCtrl+E"},
        {MenuCommand::kNewMark, 80305, "New Mask..."},
        {MenuCommand::kNewMeasurement, 80306, "New Measurement..."},
        {MenuCommand::kPluginManager, 80308, "Plug-in Manager"},
        {MenuCommand::kAutoSet, 80309, "Auto Set"},
        {MenuCommand::kLanguageDefault, 8040000, "Default(English)"},
        {MenuCommand::kHelpContent, 80500, "Help Content...\tF1"},
        {MenuCommand::kAbout, 80501, "About"},
        {MenuCommand::kCalibrate, 80502, "Celbrate"},
    };
    // No language file is loaded into it, so the lookups below see the built-in texts.
    shell::LanguageTable english;
    for (const IdCase& c : cases) {
        // Adds the id to a failure of either check below, since the loop itself doesn't say which
        // row it is at.
        SCOPED_TRACE(c.textId);
        EXPECT_EQ(shell::MenuTextIdOf(c.command), c.textId);
        // Id 0 means the entry has no language text, as with kEnableCompress, so there is nothing
        // to look up.
        if (c.textId) {
            // A missing text becomes "" here, which is what the rows for 80107 and 80108 expect.
            EXPECT_EQ(english.MenuText(c.textId).value_or(""), c.englishText);
        }
    }
}

TEST(MainMenu, TopLevelMenusAndTheirSizes) {
    const auto& menus = shell::MainMenuResource();
    // Has to be fatal: the loop below indexes two arrays of six by the menu's own size, and a
    // seventh menu would read past their ends.
    ASSERT_EQ(menus.size(), 6u);
    const char* titles[] = {"File", "View", "Setup", "Analyzer", "Utility", "Help"};
    // The sizes agree with the ids: File has 11 entries because its ids run from 80000 to 80010,
    // and Analyzer has 10 for 80300 to 80309. Setup has 4, the three with ids and Enable Compress,
    // which has none.
    const std::size_t sizes[] = {11, 9, 4, 10, 1, 3};
    for (std::size_t i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i].text, titles[i]);
        EXPECT_EQ(menus[i].children.size(), sizes[i]) << titles[i];
    }
    // A path lists positions from the top level down. This one ties the two named constants to the
    // entry they are meant to reach, so inserting an entry before it without updating them fails
    // here.
    const int compress[] = {shell::kSetupMenuPosition, shell::kEnableCompressPosition};
    ASSERT_NE(shell::MenuEntryAt(compress), nullptr);
    EXPECT_EQ(shell::MenuEntryAt(compress)->command, MenuCommand::kEnableCompress);
    // The Language entry is a submenu, so it is recognised by its text rather than by a command.
    const int language[] = {shell::kUtilityMenuPosition, shell::kLanguageSubmenuPosition};
    ASSERT_NE(shell::MenuEntryAt(language), nullptr);
    EXPECT_EQ(shell::MenuEntryAt(language)->text, "Language");
}

// An empty shortcut or prompt is an expectation too: the entry must then have none.
struct KeyCase {
    MenuCommand command;
    const char* shortcut;
    const char* prompt;
};

TEST(MainMenu, ShortcutsAndPrompts) {
    const KeyCase cases[] = {
        {MenuCommand::kNewProject, "Ctrl+N", "Create New Project"},
        {MenuCommand::kLoadProject, "Ctrl+O", "Open project"},
        {MenuCommand::kSaveProject, "Ctrl+S", "Save Project"},
        {MenuCommand::kPrint, "Ctrl+P", "Print the active document"},
        {MenuCommand::kExit, "Ctrl+X", ""},
        {MenuCommand::kBusSetup, "Ctrl+B", "Bus Setup"},
        {MenuCommand::kTriggerSetup, "Ctrl+R", "Trigger Setup"},
        {MenuCommand::kZoomIn, "Ctrl+1", "Zoom In"},
        {MenuCommand::kZoomOut, "Ctrl+2", "Zoom Out"},
        {MenuCommand::kZoomAll, "Ctrl+3", "Zoom All"},
        {MenuCommand::kScrollToFirstSample, "Ctrl+F", "Scroll to First Sample"},
        {MenuCommand::kScrollToTrigger, "Ctrl+T", "Scroll to Trigger"},
        {MenuCommand::kScrollToLastSample, "Ctrl+E", "Scroll to End Sample"},
        {MenuCommand::kHelpContent, "F1", "Open Korvix Help"},
        {MenuCommand::kAbout, "", ""},
    };
    for (const KeyCase& c : cases) {
        const auto path = shell::MenuPathOf(c.command);
        // An empty path would mean that the command is not in the menu, so the row stops before
        // the entry is looked up.
        ASSERT_FALSE(path.empty());
        const shell::MenuEntry* e = shell::MenuEntryAt(path);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->shortcut, c.shortcut) << e->text;
        EXPECT_EQ(e->prompt, c.prompt) << e->text;
        if (*c.shortcut) {
            // The shortcut is stored twice, in its own field and after the tab in the text, and
            // the two must agree. If the tab were missing, find would give npos, adding 1 would
            // wrap to 0, and the whole text would be compared and fail.
            EXPECT_EQ(e->text.substr(e->text.find('\t') + 1), c.shortcut);
        }
    }
}

TEST(MainMenu, ToolBarOrderAndEveryButtonHasIconAndTip) {
    using C = MenuCommand;
    // kNone stands between groups of buttons. The 17 items are 13 commands and 4 such gaps, and
    // the order counts.
    const std::vector<C> expected = {C::kNewProject,
                                     C::kLoadProject,
                                     C::kSaveProject,
                                     C::kPrint,
                                     C::kNone,
                                     C::kBusSetup,
                                     C::kTriggerSetup,
                                     C::kNone,
                                     C::kZoomIn,
                                     C::kZoomOut,
                                     C::kZoomAll,
                                     C::kNone,
                                     C::kScrollToFirstSample,
                                     C::kScrollToTrigger,
                                     C::kScrollToLastSample,
                                     C::kNone,
                                     C::kHelpContent};
    EXPECT_EQ(shell::ToolBarCommands(), expected);
    for (C c : shell::ToolBarCommands()) {
        // A gap has no menu entry behind it, so it is skipped before the lookup.
        if (c == C::kNone) continue;
        const shell::MenuEntry* e = shell::MenuEntryAt(shell::MenuPathOf(c));
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->icon.empty()) << e->text;
        EXPECT_FALSE(e->toolTip.empty()) << e->text;
    }
    // Tool tip and prompt are separate fields and may differ, as they do for this entry, so
    // neither can be derived from the other.
    const shell::MenuEntry* last = shell::MenuEntryAt(shell::MenuPathOf(C::kScrollToLastSample));
    EXPECT_EQ(last->toolTip, "Scroll to Last Sample");
    EXPECT_EQ(last->prompt, "Scroll to End Sample");
}

}  // namespace
