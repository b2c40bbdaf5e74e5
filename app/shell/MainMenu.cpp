// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's menu bar as a table.
#include "shell/MainMenu.h"

#include "language/LanguageTable.h"

namespace shell {

namespace {

using Kind = MenuEntry::Kind;
using C = MenuCommand;

// Builds a plain entry. The shortcut goes in twice: after a tab in the text, as "New
// Project\tCtrl+N", and alone in its own field.
MenuEntry Item(C command, std::string text, std::string shortcut = {}, std::string icon = {},
               std::string prompt = {}, std::string toolTip = {}) {
    MenuEntry e;
    e.command = command;
    e.text = std::move(text);
    // This must come before the move below, which empties the parameter.
    if (!shortcut.empty()) e.text += "\t" + shortcut;
    e.shortcut = std::move(shortcut);
    e.icon = std::move(icon);
    e.prompt = std::move(prompt);
    e.toolTip = std::move(toolTip);
    return e;
}

MenuEntry Check(C command, std::string text) {
    MenuEntry e = Item(command, std::move(text));
    e.checkable = true;
    return e;
}

// A separator keeps the command kNone but still takes up a position, so it counts in the paths and
// text ids of the entries after it.
MenuEntry Separator() {
    MenuEntry e;
    e.kind = Kind::kSeparator;
    return e;
}

// The command stays kNone, so a submenu is reached by its position and not through MenuPathOf.
MenuEntry Submenu(std::string text, std::vector<MenuEntry> children) {
    MenuEntry e;
    e.kind = Kind::kSubmenu;
    e.text = std::move(text);
    e.children = std::move(children);
    return e;
}

// The order of the entries is part of the language file format: text ids are computed from
// positions. "Export As CSV File" stands at {0, 4}, after three items and a separator, and so has
// id 80004. Inserting or moving an entry shifts the ids of those behind it, and the position
// constants in the header must then be kept in step.
std::vector<MenuEntry> BuildResource() {
    MenuEntry exportEnable = Check(C::kExportOnTriggerEnable, "Enable");
    MenuEntry english = Check(C::kLanguageDefault, "Default(English)");
    return {
        Submenu(
            "File",
            {Item(C::kNewProject, "New Project", "Ctrl+N", "new", "Create New Project", "New Project"),
             Item(C::kLoadProject, "Load Project...", "Ctrl+O", "open", "Open project", "Open project"),
             Item(C::kSaveProject, "Save Project...", "Ctrl+S", "save", "Save Project", "Save Project"),
             Separator(), Item(C::kExportCsv, "Export As CSV File"),
             Item(C::kExportTxt, "Export As TXT File"), Item(C::kExportBmp, "Export As BMP File"),
             Submenu("Export File When Trigger", {Item(C::kExportOnTriggerSetup, "Setup..."), exportEnable}),
             Separator(),
             Item(C::kPrint, "Print...", "Ctrl+P", "print", "Print the active document", "Print"),
             Item(C::kExit, "Exit", "Ctrl+X")}),
        Submenu("View", {Item(C::kBackgroundColor, "Background Color"), Check(C::kShowGrid, "Show Grid"),
                         Check(C::kShowTrigger, "Show Trigger"), Check(C::kShowMark, "Show Mark"),
                         Check(C::kShowMeasurement, "Show Measurement"), Separator(),
                         Item(C::kZoomIn, "Zoom In", "Ctrl+1", "zoom-in", "Zoom In", "Zoom In"),
                         Item(C::kZoomOut, "Zoom Out", "Ctrl+2", "zoom-out", "Zoom Out", "Zoom Out"),
                         Item(C::kZoomAll, "Zoom All", "Ctrl+3", "zoom-all", "Zoom All", "Zoom All")}),
        Submenu("Setup", {Item(C::kSignalNameSetup, "Signal Name Setup..."),
                          Item(C::kBusSetup, "&Bus Setup...", "Ctrl+B", "bus", "Bus Setup", "Bus Setup"),
                          Item(C::kTriggerSetup, "&Trigger Setup...", "Ctrl+R", "trigger", "Trigger Setup",
                               "Trigger Setup"),
                          Item(C::kEnableCompress, "Enable Compress")}),
        Submenu("Analyzer", {Item(C::kScrollToFirstSample, "Scroll to First Sample", "Ctrl+F", "first",
                                  "Scroll to First Sample", "Scroll to First Sample"),
                             Item(C::kScrollToTrigger, "Scroll to Trigger", "Ctrl+T", "to-trigger",
                                  "Scroll to Trigger", "Scroll to Trigger"),
                             Item(C::kScrollToLastSample, "Scroll to Last Sample", "Ctrl+E", "last",
                                  "Scroll to End Sample", "Scroll to Last Sample"),
                             Submenu("Scroll to Mark", {}), Separator(), Item(C::kNewMark, "New Mark..."),
                             Item(C::kNewMeasurement, "New Measurement..."), Separator(),
                             Item(C::kPluginManager, "Plug-in Manager..."), Item(C::kAutoSet, "Auto set")}),
        Submenu("Utility", {Submenu("Language", {english, Separator()})}),
        Submenu("Help", {Item(C::kHelpContent, "Help Content...", "F1", "help", "Open Korvix Help",
                              "Open Korvix Help"),
                         Item(C::kAbout, "About"), Item(C::kCalibrate, "Cel")}),
    };
}

// Searches depth first and keeps in `path` the positions from the menu bar to the entry under
// test. A position is pushed before the entry and its children are tried and popped when neither
// matches, so a hit leaves the full path and a miss leaves `path` as it came. For
// kExportOnTriggerEnable the result is {0, 7, 1}: File, its eighth entry, the second item there.
bool FindPath(const std::vector<MenuEntry>& entries, MenuCommand command, std::vector<int>& path) {
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        path.push_back(i);
        // The kind is tested too because separators and submenus carry a command value as well,
        // kNone.
        if (entries[i].kind == Kind::kItem && entries[i].command == command) return true;
        if (FindPath(entries[i].children, command, path)) return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

// Built on the first call and then kept unchanged until the program ends, so references to it and
// the pointers MenuEntryAt returns stay valid.
const std::vector<MenuEntry>& MainMenuResource() {
    static const std::vector<MenuEntry> resource = BuildResource();
    return resource;
}

// kNone is refused at once: separators and submenus share it, so it names no single entry.
std::vector<int> MenuPathOf(MenuCommand command) {
    std::vector<int> path;
    if (command == MenuCommand::kNone || !FindPath(MainMenuResource(), command, path)) return {};
    return path;
}

// Goes down one level per position, each checked against the list it indexes. An item without
// children has an empty list, so a path leading below it gives nullptr, as does an empty path.
const MenuEntry* MenuEntryAt(std::span<const int> path) {
    const std::vector<MenuEntry>* entries = &MainMenuResource();
    const MenuEntry* entry = nullptr;
    for (int position : path) {
        if (position < 0 || position >= static_cast<int>(entries->size())) return nullptr;
        entry = &(*entries)[position];
        entries = &entry->children;
    }
    return entry;
}

// Finds the resource path, adjusts it to the menu without "Enable Compress" and turns it into an
// id. kNewMark at {3, 5} gives (800 + 3) * 100 + 5 = 80305; kExportOnTriggerEnable at {0, 7, 1}
// gives 8000701. A caller must take 0 as "no text id", not look it up.
long long MenuTextIdOf(MenuCommand command) {
    std::vector<int> path = MenuPathOf(command);
    if (path.empty() || command == MenuCommand::kEnableCompress) return 0;
    // Entries after the deleted one move up by one position.
    if (path.size() >= 2 && path[0] == kSetupMenuPosition && path[1] > kEnableCompressPosition) --path[1];
    return LanguageTable::MenuItemId(path);
}

// The buttons refer to menu entries by command, and each one listed has its icon, prompt and tool
// tip in BuildResource. A button added here needs them there as well.
const std::vector<MenuCommand>& ToolBarCommands() {
    static const std::vector<MenuCommand> commands = {
        C::kNewProject,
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
        C::kHelpContent,
    };
    return commands;
}

}  // namespace shell
