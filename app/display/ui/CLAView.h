// The main view: hosts the waveform window with its two scroll bars, starts the acquisition
// and runs the 200 ms repaint and 500 ms command-dispatch ticks.
#pragma once

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <string>

#include "acquisition/CHardThread.h"
#include "acquisition/CommandFlow.h"
#include "acquisition/PromptRelay.h"

class AutoSetProgress;
class CLADoc;
class ControlPanel;
class DocumentPrompts;
class QScrollBar;
class QToolButton;
class WaveformWindow;
namespace display {
class DecoderRowDrawer;
}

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
    QToolButton* ArrowButton() const { return arrow_; }
    AutoSetProgress* Progress() const { return progress_; }
    bool PanelVisible() const { return panelVisible_; }
    void SetPanelVisible(bool visible);

    // After New Project or Load Project: stop, resend every setting, lay out again.
    void RebuildFromDocument();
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
    // Captures stored since start-up.
    int CapturesArrived() const { return captures_.load(); }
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

    // Acquisition thread: handed on to the user-interface thread.
    void CommandExecuted(int code) override;
    void AutoSetDispatched() override;

  Q_SIGNALS:
    // The first 200 ms tick: the frame applies its start-up menu rule.
    void FirstTick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void OnRepaintTick();
    void OnDispatchTick();
    void SyncHorizontalBar();

    CLADoc& doc_;
    PromptRelay relay_;
    CHardThread thread_;
    CommandFlow flow_;
    std::unique_ptr<display::DecoderRowDrawer> decoded_;
    WaveformWindow* window_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    ControlPanel* panel_ = nullptr;
    QToolButton* arrow_ = nullptr;
    AutoSetProgress* progress_ = nullptr;
    bool panelVisible_ = true;
    std::atomic<bool> loadedProject_{false};
    bool firstTick_ = true;
    QTimer repaintTimer_;
    QTimer dispatchTimer_;
    bool ready_ = false;
    bool syncingBars_ = false;
    std::atomic<int> captures_{0};
};
