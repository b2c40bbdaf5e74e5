// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: caption, menu bar, tool bar with the overview strip, the three status
// panes, the measurement bar, the language switch, and the view as its client.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/MainMenu.h"
#include "ui/shell/FrameHost.h"

class CLADoc;
class CLAView;
class OverviewBar;
class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class GuideWindow;
class QtTranslations;
class QToolBar;
class QtPrompts;
namespace shell {
class LanguageTable;
}

constexpr const char* kMainFrameCaption = "Korvix (4.0.2.1)";
constexpr int kMainFrameMinWidth = 400;
constexpr int kMainFrameMinHeight = 300;

// Where the frame keeps and finds its files.
struct FramePaths {
    std::string languageChoice;   // lan.set, written when the window closes; empty: not kept
    std::string guide;            // the user guide opened by Help Content
    std::string startupSwitches;  // cel.ini, read at the view's first tick
};

class CMainFrame : public QMainWindow, public FrameHost {
    Q_OBJECT

  public:
    CMainFrame(CLADoc& doc, shell::LanguageTable& language, bool unattended, FramePaths paths = {},
               QWidget* parent = nullptr);
    // With the built-in English table and no files kept.
    CMainFrame(CLADoc& doc, bool unattended, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMainWindow& Window() override { return *this; }
    CLAView* View() const override { return view_; }

    QAction* Action(shell::MenuCommand command) const override;
    void Wire(shell::MenuCommand command, std::function<void()> handler) override;
    void WireCheck(shell::MenuCommand command, std::function<bool()> checked) override;
    void RefreshChecks() override;
    QMenu* ScrollToMarkMenu() const override { return scrollToMarkMenu_; }
    // Utility > Language.
    QMenu* LanguageMenu() const { return languageMenu_; }
    QToolBar* ToolBar() const { return toolBar_; }
    OverviewBar* Overview() const { return overview_; }
    QListWidget* MeasurementList() const override { return measureList_; }
    QDockWidget* MeasurementBar() const override { return measureBar_; }

    // Loads a language (-1 the built-in English table) and re-texts the menus and the view.
    void SetLanguage(int index);

    // Every 50 ms: status panes, measurement list, overview strip.
    void UpdateStatus();
    void RefreshMeasurementList();
    QString MessagePaneText() const;
    QString StatusPaneText() const;
    QString ClockPaneText() const;

    bool IsMeasurementBarVisible() const override;
    // Shows or hides the measurement bar; the document's setting follows.
    void ShowMeasurementBar(bool show) override;
    void WhenLanguageApplied(QObject* context, std::function<void()> retext) override;

    // The start-up menu rule: unless cel.ini's "Menu" is 1, the third entry of the fifth
    // top-level menu goes (Utility has one entry, so nothing does).
    void ApplyStartupMenuRule();

    // The guide in the program's own window (which can hand it to the browser).
    void OpenHelpContents();
    GuideWindow* Guide() const { return guideWindow_; }
    void ShowAbout();

  Q_SIGNALS:
    // A language was applied to the menus and the view: additions re-text themselves.
    void LanguageApplied();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void BuildMenu(QMenu* menu, const std::vector<shell::MenuEntry>& entries);
    void BuildToolBar();
    void BuildStatusBar();
    void BuildMeasurementBar();
    void AddFrameworkAccelerators();
    void WireCommands();
    void RefreshLanguageItems();
    void WriteLanguageChoice();

    CLADoc& doc_;
    std::unique_ptr<shell::LanguageTable> ownLanguage_;
    shell::LanguageTable& language_;
    FramePaths paths_;
    std::unique_ptr<QtTranslations> qtTexts_;  // Qt's own dialogs in the chosen language
    std::unique_ptr<QtPrompts> prompts_;
    CLAView* view_ = nullptr;
    std::map<shell::MenuCommand, QAction*> actions_;
    std::vector<std::pair<QAction*, std::function<bool()>>> checks_;
    std::vector<QAction*> languageItems_;
    QMenu* setupMenu_ = nullptr;
    QMenu* scrollToMarkMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    OverviewBar* overview_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* statusPane_ = nullptr;
    QLabel* clockPane_ = nullptr;
    QDockWidget* measureBar_ = nullptr;
    QListWidget* measureList_ = nullptr;
    GuideWindow* guideWindow_ = nullptr;
    QTimer statusTimer_;
    int ClockTextWidth() const;  // the clock pane's text at its widest
    int dots_ = 1;
    // A finished capture's "New Acquisition Completed" stays in the state pane while the
    // instrument then merely waits ("Connect"), so that a Single capture's end can be read.
    bool completedHeld_ = false;
    int capturesSeen_ = 0;
    int documentsSeen_ = 0;
    bool closing_ = false;
};
