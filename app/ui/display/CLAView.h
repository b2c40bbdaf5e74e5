// SPDX-License-Identifier: GPL-3.0-or-later
// The main view: hosts the waveform window with its two scroll bars, starts the acquisition
// and runs the 200 ms repaint and 500 ms command-dispatch ticks.
#pragma once

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "acquisition/AcquisitionRun.h"
#include "acquisition/CommandFlow.h"
#include "acquisition/PromptRelay.h"
#include "display/ViewCommands.h"
#include "document/RecentProjects.h"
#include "sigrok/SigrokRows.h"
#include "ui/display/ThreadMailbox.h"

class AutoSetProgress;
class CLADoc;
class ControlPanel;
class DocumentPrompts;
class QMenu;
class QPrinter;
class QScrollArea;
class QScrollBar;
class QToolButton;
class WaveformWindow;
namespace display {
class DecodedRowDrawer;
}

// The dialogs and frame parts the view's commands open; an entry without one is disabled.
struct ViewDialogs {
    std::function<void()> newMark;
    std::function<void()> newMeasurement;
    std::function<void(int mark)> markProperty;  // list index of the mark
    std::function<bool(int bus)> busSetup;       // opened on that bus index; true on OK
    std::function<void()> toggleMeasurementBar;
    std::function<bool()> measurementBarShown;
    std::function<void(bool shown)> showMeasurementBar;
};

// Picture formats of the view's export commands.
enum class PictureKind { kBmp, kPng, kPdf };

class CLAView : public QWidget, public CommandFlowListener {
    Q_OBJECT

  public:
    CLAView(CLADoc& doc, DocumentPrompts& prompts, QWidget* parent = nullptr);
    ~CLAView() override;

    // The initial update: acquisition thread, instrument search, the project named on the
    // command line (or the defaults), timers, layout, configure-all and Start. A project
    // that loads is shown as it was saved: the acquisition waits for Start.
    void Start(const std::string& projectPath);
    // Whether start-up showed a project from the command line and no capture replaced it.
    bool ShowsLoadedProject() const { return loadedProject_.load(); }

    // Places the panel, the arrow button, the waveform window and its scroll bars.
    void RecalcLayout();
    ControlPanel* Panel() const { return panel_; }
    // The panel's frame: it scrolls when the view is lower than the panel (a laptop screen
    // with the measurement bar docked), so that Start and AutoSet stay within reach.
    QScrollArea* PanelArea() const { return panelArea_; }
    QToolButton* ArrowButton() const { return arrow_; }
    AutoSetProgress* Progress() const { return progress_; }
    bool PanelVisible() const { return panelVisible_; }
    void SetPanelVisible(bool visible);

    // After New Project or Load Project: stop, resend every setting, lay out again.
    void RebuildFromDocument();
    // The loaded project's run mode into the Trigger Mode list, its measurement bar shown
    // or hidden.
    void TakeProjectSettings();
    // Asks the acquisition to stop and waits for it, at most one second.
    void StopAndWait();
    // Before a dialog that talks to the instrument itself: stop, post no command, wait for
    // the acquisition. ResumeCommands restarts the command timer with that period.
    void SuspendCommands();
    void ResumeCommands(int periodMs);

    // Ends the acquisition and its thread (program exit).
    void Shutdown();

    WaveformWindow* Waveform() const { return window_; }
    CommandFlow& Flow() { return flow_; }
    AcquisitionRun& Acquisition() { return run_; }
    // Captures stored since start-up.
    int CapturesArrived() const { return captures_.load(); }
    // Counts the projects shown in place of another (New, Load, imports): user-interface thread.
    int DocumentsReplaced() const { return documentsReplaced_; }
    bool Ready() const { return ready_; }

    // The View and Analyzer menu commands that move the picture.
    void ZoomIn();
    void ZoomOut();
    void ZoomAll();
    void ScrollToFirstSample();
    void ScrollToTrigger();
    void ScrollToLastSample();

    // Analyzer > Auto set and the AutoSet button (nothing in demo mode).
    void AutoSet();
    // Re-texts the panel's lists and buttons from the language table.
    void ApplyLanguage();
    // View menu options; Show Measurement goes to the frame's measurement bar.
    void ChooseBackgroundColour();
    void ToggleShowGrid();
    void ToggleShowTrigger();
    void ToggleShowMark();
    void ToggleShowMeasurement();
    bool MeasurementBarShown() const;

    // Analyzer > Scroll to Mark: the submenu the view fills with one entry per mark.
    void SetScrollToMarkMenu(QMenu* menu);
    void BuildMarkMenu();
    // Mark entries 9001 + k (scroll to) and 9500 + k (set, at the context menu's point),
    // for the mark with that id; nothing when it is gone.
    void OnMarkCommand(int command, std::int32_t markId);

    // Setup > Enable Compress (nothing in demo mode or with the external clock).
    void ToggleCompress();
    bool CompressAllowed() const;
    // After Bus Setup's OK: rows in line with the buses, layout, trigger resent.
    void AfterBusSetup();

    // The context menu for a point on the screen; keyboard: opened beside the view's corner.
    // Returns the menu to show (nullptr when the point opens none); its entries act on
    // what was hit when it was made.
    std::unique_ptr<QMenu> CreateContextMenu(QPoint globalPoint, bool keyboard);
    const display::ContextTarget& ContextTarget() const { return context_; }
    // Where a keyboard-invoked menu opens, in global coordinates.
    QPoint KeyboardMenuPoint() const;

    // File commands.
    void NewProject();
    void LoadProject();
    void LoadRecentProject(const std::string& path);
    void SaveProject();
    void SaveProjectAs();
    void ExportTable(int kind);  // CSV or TXT
    // BMP waits one second, as the menu leaves the screen; PNG and PDF at once.
    void ExportPicture(PictureKind kind);
    // Writes the window's picture to a chosen file; false when cancelled or failed.
    bool ExportPictureNow(PictureKind kind);
    void Print();
    void PrintPreview();
    // One page of Print: header band, date, the window's picture at the page's width.
    void PrintPage(QPrinter& printer);
    const RecentProjects& Recent() const { return recent_; }
    // The recent list changed (the frame rebuilds its submenu).
    std::function<void()> recentChanged;

    ViewDialogs dialogs;

    // Acquisition thread: handed on to the user-interface thread.
    void CommandExecuted(int code) override;
    void AutoSetDispatched() override;

  Q_SIGNALS:
    // The first 200 ms tick: the frame applies its start-up menu rule.
    void FirstTick();
    // A project was saved or a file exported there: the frame confirms it.
    void FileWritten(const QString& path, bool project);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Notes the user's input anywhere in the program, for the repaint tick.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The sigrok decoders' rows set up again for the document's stacks (after a load or the
    // Plug-in Manager); their decoding then runs off this thread.
    void SetUpSigrokRows();

  private:
    void OnRepaintTick();
    void FollowSigrokRows();
    // The sigrok rows decoded since, if any, into the document's decoded results.
    void TakeSigrokRows();
    void OnDispatchTick();
    void SyncHorizontalBar();
    // The name column takes the face colour the view paints around the window.
    void ShareFaceColour();
    std::int64_t CaptureSampleCount() const;
    void AddShowEntries(QMenu& menu);
    void FillRowMenu(QMenu& menu);
    void FillWaveMenu(QMenu& menu);
    void FillMarkMenu(QMenu& menu);
    void ChooseRowColour();
    void RememberProject();
    void LoadRecent();
    void StoreRecent();

    CLADoc& doc_;
    // Every task of the acquisition thread for the window goes through it; before the relay
    // and the run, which post to it.
    ThreadMailbox mailbox_;
    PromptRelay relay_;
    AcquisitionRun run_;
    CommandFlow& flow_;
    std::unique_ptr<display::DecodedRowDrawer> decoded_;
    std::unique_ptr<SigrokRows> sigrokRows_;
    std::string sigrokError_;  // the decoders' last message shown
    WaveformWindow* window_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    ControlPanel* panel_ = nullptr;
    QScrollArea* panelArea_ = nullptr;
    QToolButton* arrow_ = nullptr;
    AutoSetProgress* progress_ = nullptr;
    bool panelVisible_ = true;
    std::atomic<bool> loadedProject_{false};
    int documentsReplaced_ = 0;
    bool firstTick_ = true;
    bool inputSeen_ = false;  // the user did something since the last repaint tick
    QTimer repaintTimer_;
    QTimer dispatchTimer_;
    bool ready_ = false;
    bool placed_ = false;  // laid out: from the start-up search on
    bool syncingBars_ = false;
    std::atomic<int> captures_{0};
    display::ContextTarget context_;
    QMenu* scrollToMarkMenu_ = nullptr;
    QTimer bitmapTimer_;  // timer 3: the bitmap export, once, 1000 ms after the command
    RecentProjects recent_;
};
