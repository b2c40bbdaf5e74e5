// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame as its features see it: the menu entries to wire, the view, the
// measurement bar and the language switch. Each feature wires its own entries through it,
// so the frame needs to know none of them.
#pragma once

#include <functional>

#include "shell/MainMenu.h"

class CLAView;
class QAction;
class QDockWidget;
class QListWidget;
class QMainWindow;
class QMenu;
class QObject;

class FrameHost {
  public:
    // The window: the parent of the features' dialogs, docks and status panes.
    virtual QMainWindow& Window() = 0;
    virtual CLAView* View() const = 0;

    // Every menu command's action, also on the tool bar. Entries nothing handles yet are
    // disabled; Wire connects a handler and enables the entry.
    virtual QAction* Action(shell::MenuCommand command) const = 0;
    virtual void Wire(shell::MenuCommand command, std::function<void()> handler) = 0;
    // The entry's check mark follows `checked` whenever a menu opens and on RefreshChecks.
    virtual void WireCheck(shell::MenuCommand command, std::function<bool()> checked) = 0;
    virtual void RefreshChecks() = 0;

    // Analyzer > Scroll to Mark, filled with the marks by its owner.
    virtual QMenu* ScrollToMarkMenu() const = 0;
    virtual QDockWidget* MeasurementBar() const = 0;
    virtual QListWidget* MeasurementList() const = 0;
    virtual bool IsMeasurementBarVisible() const = 0;
    virtual void ShowMeasurementBar(bool show) = 0;

    // `retext` runs each time a language was applied to the menus and the view, while
    // `context` lives.
    virtual void WhenLanguageApplied(QObject* context, std::function<void()> retext) = 0;

  protected:
    ~FrameHost() = default;
};
