// SPDX-License-Identifier: GPL-3.0-or-later
// Position paths over the Qt menu bar.
#include "ui/shell/MenuBarTexts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Turns a path of positions into a menu action by walking down from the menu bar one level per
// number. Bar and submenus alike are filtered through Listed first, so positions count separators
// but not entries marked with kOwnTextProperty. Counting, separator tests and renaming all resolve
// their path through ActionAt, and a path that leads nowhere gives 0, false or no change.
QList<QAction*> Listed(const QList<QAction*>& actions) {
    QList<QAction*> listed;
    for (QAction* a : actions)
        if (!a->property(kOwnTextProperty).toBool()) listed.push_back(a);
    return listed;
}

}  // namespace

QMenu* MenuOf(QMainWindow& frame, QAction* action) {
    if (!action) return nullptr;
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>())
        if (menu->actions().contains(action)) return menu;
    return nullptr;
}

QAction* MenuBarTexts::ActionAt(std::span<const int> path) const {
    QList<QAction*> actions = Listed(bar_->actions());
    QAction* action = nullptr;
    for (int position : path) {
        if (position < 0 || position >= actions.size()) return nullptr;
        action = actions[position];
        // An entry without a submenu leaves an empty list, so any further position fails the range
        // check.
        actions = action->menu() ? Listed(action->menu()->actions()) : QList<QAction*>{};
    }
    return action;
}

int MenuBarTexts::ItemCount(std::span<const int> path) const {
    // The empty path means the bar itself, for which ActionAt has no action.
    if (path.empty()) return static_cast<int>(Listed(bar_->actions()).size());
    QAction* action = ActionAt(path);
    return action && action->menu() ? static_cast<int>(Listed(action->menu()->actions()).size()) : 0;
}

bool MenuBarTexts::IsSeparator(std::span<const int> path) const {
    QAction* action = ActionAt(path);
    return action && action->isSeparator();
}

void MenuBarTexts::SetText(std::span<const int> path, const std::string& text) {
    if (QAction* action = ActionAt(path)) action->setText(QString::fromStdString(text));
}
