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

class CLADoc;
class DocumentPrompts;
class QScrollBar;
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
    // command line (or the defaults), timers, layout, configure-all and Start.
    void Start(const std::string& projectPath);

    // Places the waveform window and its scroll bars.
    void RecalcLayout();

    // After New Project or Load Project: stop, resend every setting, lay out again.
    void RebuildFromDocument();
    // Asks the acquisition to stop and waits for it, at most one second.
    void StopAndWait();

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
    QTimer repaintTimer_;
    QTimer dispatchTimer_;
    bool ready_ = false;
    bool syncingBars_ = false;
    std::atomic<int> captures_{0};
};
