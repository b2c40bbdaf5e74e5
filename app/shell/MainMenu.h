// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's menu bar as built before a language is applied: every entry in its
// order with its command, resource text, shortcut, icon and fixed prompt and tool tip.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace shell {

// Commands of the menu bar. Entries that only open a submenu or separate have kNone.
enum class MenuCommand : int {
    kNone = 0,
    kNewProject,
    kLoadProject,
    kSaveProject,
    kExportCsv,
    kExportTxt,
    kExportBmp,
    kExportOnTriggerSetup,
    kExportOnTriggerEnable,
    kPrint,
    kExit,
    kBackgroundColor,
    kShowGrid,
    kShowTrigger,
    kShowMark,
    kShowMeasurement,
    kZoomIn,
    kZoomOut,
    kZoomAll,
    kSignalNameSetup,
    kBusSetup,
    kTriggerSetup,
    kEnableCompress,
    kScrollToFirstSample,
    kScrollToTrigger,
    kScrollToLastSample,
    kNewMark,
    kNewMeasurement,
    kPluginManager,
    kAutoSet,
    kLanguageDefault,
    kHelpContent,
    kAbout,
    kCalibrate,
};

// Command ids of the language items appended to Utility > Language: 7001 + file index.
constexpr int kFirstLanguageCommand = 7001;
constexpr int kLastLanguageCheckCommand = 7101;
constexpr int kLastLanguageCommand = 9001;

struct MenuEntry {
    enum class Kind { kItem, kSeparator, kSubmenu };
    Kind kind = Kind::kItem;
    MenuCommand command = MenuCommand::kNone;
    std::string text;      // "#"-free resource text; a tab separates the shortcut text
    std::string shortcut;  // key sequence in portable text form ("Ctrl+N"), or empty
    std::string icon;      // icon name in the program's icon set, or empty
    std::string prompt;    // status pane text while the entry is highlighted
    std::string toolTip;   // tool-bar button tip (only entries on the tool bar)
    bool checkable = false;
    std::vector<MenuEntry> children;  // a submenu's entries (a top-level menu's items)
};

// The top-level menus File, View, Setup, Analyzer, Utility, Help.
const std::vector<MenuEntry>& MainMenuResource();

// Position of the top-level Setup menu and of its "Enable Compress" entry, which the frame
// deletes whenever it applies a language.
constexpr int kSetupMenuPosition = 2;
constexpr int kEnableCompressPosition = 3;
// Utility > Language.
constexpr int kUtilityMenuPosition = 4;
constexpr int kLanguageSubmenuPosition = 0;

// The position path of the entry with this command in the resource ({} when absent).
std::vector<int> MenuPathOf(MenuCommand command);
// The entry at a position path of the resource, or nullptr.
const MenuEntry* MenuEntryAt(std::span<const int> path);
// The language text id of the entry with this command once "Enable Compress" is deleted
// (the numbering counts the menu as shown); 0 when the command is not shown.
long long MenuTextIdOf(MenuCommand command);

// The tool bar's buttons in order; kNone stands for a separator.
const std::vector<MenuCommand>& ToolBarCommands();

}  // namespace shell
