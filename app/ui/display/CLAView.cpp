// SPDX-License-Identifier: GPL-3.0-or-later
// The main view: hosts the waveform window with its two scroll bars, starts the acquisition
// and runs the 200 ms repaint and 500 ms command-dispatch ticks.
#include "ui/display/CLAView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "acquisition/AcquisitionCodes.h"
#include "display/DecodedRowDrawer.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "ui/display/AutoSetProgress.h"
#include "ui/display/ControlPanel.h"
#include "ui/display/WaveformWindow.h"

namespace {
constexpr int kRepaintMs = 200;
constexpr int kDispatchMs = 500;
constexpr int kArrowWidth = 12;
constexpr int kArrowHeight = 48;
constexpr int kPanelMargin = 3;  // between the panel and the client's right edge
constexpr int kPanelTop = 10;

PromptRelay::Poster PosterFor(ThreadMailbox& mailbox) {
    return [&mailbox](std::function<void()> task) { mailbox.Post(std::move(task)); };
}
}  // namespace

CLAView::CLAView(CLADoc& doc, DocumentPrompts& prompts, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      relay_(prompts, PosterFor(mailbox_)),
      run_(doc.hardware),
      flow_(run_.Flow()) {
    window_ = new WaveformWindow(this);
    // Focus lets the keyboard open the context menus (Menu key, Shift+F10).
    window_->setFocusPolicy(Qt::StrongFocus);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_->hide();
    panelArea_ = new QScrollArea(this);
    panelArea_->setObjectName("panelArea");
    panelArea_->setFrameShape(QFrame::NoFrame);
    panelArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    panel_ = new ControlPanel(doc_, flow_, panelArea_);
    panelArea_->setWidget(panel_);
    arrow_ = new QToolButton(this);
    arrow_->setObjectName("panelArrow");
    arrow_->setAutoRaise(true);
    arrow_->setToolTip("Hide or show the control panel");
    connect(arrow_, &QToolButton::clicked, this, [this] { SetPanelVisible(!panelVisible_); });
    decoded_ = std::make_unique<display::DecodedRowDrawer>(doc_.decoders, doc_.decoded);
    window_->SetDecodedRowDrawer(decoded_.get());
    ShareFaceColour();

    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncingBars_) return;
        window_->SetFirstVisibleRow(v);
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncingBars_) return;
        window_->SetCursor(v);
    });
    connect(window_, &WaveformWindow::NameColumnWidthChanged, this, [this](int) { RecalcLayout(); });
    connect(window_, &WaveformWindow::LayoutRequested, this, [this] { RecalcLayout(); });
    connect(window_, &WaveformWindow::CursorChanged, this, [this](std::int64_t) { SyncHorizontalBar(); });
    connect(window_, &WaveformWindow::FirstVisibleRowChanged, this, [this](int row) {
        syncingBars_ = true;
        vbar_->setValue(row);
        syncingBars_ = false;
    });
    connect(&repaintTimer_, &QTimer::timeout, this, &CLAView::OnRepaintTick);
    qApp->installEventFilter(this);
    connect(&dispatchTimer_, &QTimer::timeout, this, &CLAView::OnDispatchTick);
    LoadRecent();
}

CLAView::~CLAView() {
    Shutdown();
}

void CLAView::Shutdown() {
    doc_.stopAcquisition = nullptr;
    repaintTimer_.stop();
    dispatchTimer_.stop();
    relay_.Cancel();
    if (progress_) progress_->hide();
    run_.Shutdown();
    // The document outlives the view: leave it nothing that points here.
    doc_.capturePrompts = nullptr;
    CLADoc* doc = &doc_;
    doc_.hardware.SetDocumentHook([doc] { doc->ExportAfterCapture(); });
}

void CLAView::StopAndWait() {
    run_.StopAndWait();
}

void CLAView::SuspendCommands() {
    dispatchTimer_.stop();
    run_.Suspend();
}

void CLAView::ResumeCommands(int periodMs) {
    run_.Resume();
    dispatchTimer_.start(periodMs);
}

void CLAView::TakeProjectSettings() {
    // The project's run mode is the list's choice, so that Start runs in it and the next
    // Save keeps it; a forced capture's mode is no choice of the list.
    const int mode = doc_.hardware.runMode.load();
    if (mode >= RUN_MODE_AUTO && mode <= RUN_MODE_SINGLE) flow_.triggerModeSelection = mode;
    if (dialogs.showMeasurementBar) dialogs.showMeasurementBar(doc_.display.showMeasurement != 0);
}

void CLAView::RebuildFromDocument() {
    StopAndWait();
    ++documentsReplaced_;
    window_->SetDocument(&doc_);
    SetUpSigrokRows();
    doc_.DecodeShownCapture();
    window_->Layout().InvalidateRows();
    TakeProjectSettings();
    panel_->SyncControls();
    flow_.QueueSetting(CMD_CONFIGURE_ALL);
    RecalcLayout();
    window_->update();
}

void CLAView::Start(const std::string& projectPath) {
    run_.SetListener(this);
    doc_.stopAcquisition = [this] { StopAndWait(); };
    run_.SetPrompts(&relay_);
    // The export after each capture reports a file it could not write, as the other
    // messages of the acquisition are reported.
    doc_.capturePrompts = &relay_;
    run_.SetCaptureHook([this] {
        doc_.history.Add(doc_.Capture().Snapshot());
        doc_.ExportAfterCapture();
        ++captures_;
        loadedProject_ = false;
        // Decoded on the user-interface thread, which alone keeps the decoded rows; dropped if
        // the view is gone by then.
        mailbox_.Post([this] { doc_.DecodeShownCapture(); });
    });
    run_.Start();
    window_->SetDocument(&doc_);
    // Placed before the search, whose message may stay on screen a while: behind it the
    // panel and the waveform window stand where they belong.
    placed_ = true;
    RecalcLayout();

    run_.StartUp();
    bool loaded = false;
    if (!projectPath.empty()) loaded = ReadProject(doc_, projectPath);
    if (loaded) {
        doc_.untitled = 0;
    } else if (flow_.demo.load()) {
        doc_.NewDocumentDefaults();
    } else {
        doc_.ResetDocument();
    }
    window_->SetDocument(&doc_);
    if (loaded) {
        SetUpSigrokRows();
        TakeProjectSettings();
    }
    doc_.DecodeShownCapture();

    repaintTimer_.start(kRepaintMs);
    dispatchTimer_.start(kDispatchMs);
    RecalcLayout();
    flow_.QueueSetting(CMD_CONFIGURE_ALL);
    panel_->SyncControls();
    SyncHorizontalBar();
    ready_ = true;
    panel_->SetReady(true);
    // A project named on the command line is shown as saved: starting at once would
    // replace its capture within a second, and a Save would then overwrite it.
    loadedProject_ = loaded;
    if (!loaded) flow_.Start();
    panel_->UpdateStartCaption();
}

void CLAView::CommandExecuted(int code) {
    if (code != CMD_AUTOSET && code != CMD_CONFIGURE_ALL) return;
    // Dropped if the view is gone by then; the view joins the thread before it goes.
    mailbox_.Post([this, code] {
        ZoomAll();
        if (code != CMD_AUTOSET) return;
        if (progress_) progress_->hide();
        panel_->AutoSetButton()->setEnabled(true);
        panel_->ShowClockControls();
        panel_->RefreshLevelTexts();
    });
}

void CLAView::AutoSetDispatched() {
    mailbox_.Post([this] {
        if (!progress_) progress_ = new AutoSetProgress(this);
        progress_->ShowCentred();
        panel_->AutoSetButton()->setEnabled(false);
    });
}

void CLAView::SetPanelVisible(bool visible) {
    panelVisible_ = visible;
    RecalcLayout();
}

void CLAView::RecalcLayout() {
    const QRect c = rect();
    display::WaveformLayout& layout = window_->Layout();
    const int vbarWidth = vbar_->sizeHint().width();
    const int hbarHeight = hbar_->sizeHint().height();

    // The panel hangs from its anchor; hidden, the anchor is the client's right edge. Lower
    // than the panel, the view gives it a scroll bar beside it.
    const int room = std::max(kArrowHeight, c.height() - kPanelTop);
    const int areaHeight = std::min(panel_->height(), room);
    const int scrollWidth = panel_->height() > room ? panelArea_->verticalScrollBar()->sizeHint().width() : 0;
    const int panelWidth = ControlPanel::kWidth + scrollWidth;
    const QPoint anchor = panelVisible_
                              ? QPoint(c.right() + 1 - panelWidth - kPanelMargin, c.top() + kPanelTop)
                              : QPoint(c.right() + 1, c.top() + kPanelTop);
    panelArea_->setGeometry(anchor.x(), anchor.y(), panelWidth, areaHeight);
    panelArea_->setVisible(panelVisible_);
    panel_->setVisible(panelVisible_);
    if (panelVisible_) panel_->ShowClockControls();
    arrow_->setArrowType(panelVisible_ ? Qt::RightArrow : Qt::LeftArrow);
    arrow_->setGeometry(anchor.x() - kArrowWidth, anchor.y() + areaHeight / 2 - kArrowHeight / 2, kArrowWidth,
                        kArrowHeight);
    const int areaWidth = anchor.x() - c.left();

    // The rows' total height is measured against the window as it would be placed.
    layout.SetClientRect(
        display::Rect{0, 0, std::max(1, areaWidth - kArrowWidth), std::max(1, c.height() - hbarHeight)});
    const int range = layout.VerticalScrollRange();
    syncingBars_ = true;
    if (range == 0) {
        vbar_->hide();
        if (layout.FirstVisibleRow() != 0) window_->SetFirstVisibleRow(0);
    } else {
        vbar_->setRange(0, range + 1);
        vbar_->setPageStep(1);
        vbar_->setSingleStep(1);
        vbar_->setValue(layout.FirstVisibleRow());
        vbar_->show();
    }
    syncingBars_ = false;

    const int windowWidth = std::max(1, areaWidth - (vbar_->isHidden() ? 0 : vbarWidth) - kArrowWidth);
    const int windowHeight = std::max(1, c.height() - hbarHeight);
    window_->setGeometry(c.left(), c.top(), windowWidth, windowHeight);
    // A window whose size did not change gets no resize event: its client rectangle is set here.
    layout.SetClientRect(display::Rect{0, 0, windowWidth, windowHeight});
    vbar_->setGeometry(c.left() + windowWidth, c.top(), vbarWidth, windowHeight);
    const int barLeft = c.left() + layout.NameColumnWidth();
    hbar_->setGeometry(barLeft, c.top() + windowHeight, std::max(1, c.left() + windowWidth - barLeft),
                       hbarHeight);
    SyncHorizontalBar();
}

void CLAView::SyncHorizontalBar() {
    const auto [count, compressed] = doc_.Capture().Read(
        [](const CaptureBuffer& c) { return std::pair<std::int64_t, int>(c.SampleCount(), c.compressed); });
    // The range follows the sample count also while the bar is hidden (compressed).
    hbar_->setVisible(!compressed);
    syncingBars_ = true;
    hbar_->setRange(0, static_cast<int>(std::clamp<std::int64_t>(count - 1, 0, INT32_MAX)));
    hbar_->setPageStep(1);
    hbar_->setSingleStep(1);
    hbar_->setValue(static_cast<int>(std::clamp<std::int64_t>(window_->Cursor(), 0, INT32_MAX)));
    syncingBars_ = false;
}

void CLAView::SetUpSigrokRows() {
    {
        const std::lock_guard lock(doc_.editMutex);
        ::SetUpSigrokRows(doc_.decoders.sigrok, doc_.rows, doc_.decoded);
    }
    // The rows are set up without items: the decoding starts afresh, also for the capture,
    // rate and stacks decoded last (the same project opened again), which would be no new
    // request to the decoding thread. Its decoding under way is cancelled.
    sigrokRows_.reset();
    window_->Layout().InvalidateRows();
    sigrokError_.clear();
}

void CLAView::FollowSigrokRows() {
    if (doc_.decoders.sigrok.empty() && !sigrokRows_) return;
    if (!sigrokRows_) {
        sigrokRows_ = std::make_unique<SigrokRows>();
        // Rows decoded are shown at once, not a tick later: in Auto mode the next capture may
        // replace theirs by then. sigrokRows_, declared after the mailbox, joins its thread
        // before the mailbox goes.
        sigrokRows_->SetOnReady([this] {
            mailbox_.Post([this] {
                TakeSigrokRows();
                window_->update();
            });
        });
    }
    // The capture the window shows: an older one of the history while it is looked at; at
    // the rate it was taken at, as the built-in decoders read it, not the rate set for the
    // next capture.
    const CaptureBuffer shown = doc_.ShownCapture();
    sigrokRows_->Request(shown, doc_.PeriodOf(shown), doc_.decoders.sigrok);
    TakeSigrokRows();
}

void CLAView::TakeSigrokRows() {
    if (!sigrokRows_) return;
    auto result = sigrokRows_->Take();
    if (!result) return;
    if (result->rows.size() == doc_.decoded.SigrokRows().size())
        doc_.decoded.SetSigrokRows(std::move(result->rows), result->capture);
    if (!result->error.empty() && result->error != sigrokError_) {
        auto* box = new QMessageBox(QMessageBox::Warning, "Korvix", QString::fromStdString(result->error),
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    sigrokError_ = result->error;
}

void CLAView::OnRepaintTick() {
    FollowSigrokRows();
    window_->KeepMarksInCapture();
    // Idle costs nothing: the window is drawn again only when its picture would change, or
    // after the user did something (a dialog may have changed the document).
    if (inputSeen_ || window_->PictureChanged()) window_->update();
    inputSeen_ = false;
    SyncHorizontalBar();
    panel_->UpdateStartCaption();
    if (firstTick_) {
        firstTick_ = false;
        Q_EMIT FirstTick();
    }
    if (window_->Layout().RowsChanged()) {
        RecalcLayout();
        window_->Layout().ClearRowsChanged();
    }
}

void CLAView::OnDispatchTick() {
    run_.Dispatch();
}

// Over the wave area the sample under the pointer stays under it; elsewhere the zoom keeps
// the window's centre.
void CLAView::ZoomIn() {
    if (!window_->ZoomAtPointer(true)) window_->StepZoom(true);
    window_->update();
}

void CLAView::ZoomOut() {
    if (!window_->ZoomAtPointer(false)) window_->StepZoom(false);
    window_->update();
}

void CLAView::ZoomAll() {
    window_->ZoomAll();
    SyncHorizontalBar();
}

void CLAView::ScrollToFirstSample() {
    window_->SetCursor(0);
    SyncHorizontalBar();
}

void CLAView::ScrollToTrigger() {
    window_->SetCursor(doc_.Capture().TriggerSample());
    SyncHorizontalBar();
}

void CLAView::ScrollToLastSample() {
    window_->SetCursor(std::max<std::int64_t>(CaptureSampleCount() - 1, 0));
    SyncHorizontalBar();
}

void CLAView::AutoSet() {
    if (flow_.demo.load()) Q_EMIT panel_->AutoSetRefusedInDemo();
    flow_.AutoSet();
}

void CLAView::ApplyLanguage() {
    panel_->ApplyLanguage();
}

std::int64_t CLAView::CaptureSampleCount() const {
    return doc_.Capture().SampleCount();
}

void CLAView::keyPressEvent(QKeyEvent* event) {
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!shiftF10 && event->key() != Qt::Key_Menu) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    std::unique_ptr<QMenu> menu = CreateContextMenu(KeyboardMenuPoint(), true);
    if (menu) menu->exec(KeyboardMenuPoint());
}

void CLAView::resizeEvent(QResizeEvent*) {
    if (placed_) RecalcLayout();
}

void CLAView::paintEvent(QPaintEvent*) {
    // Everything outside the waveform window in the button face, which the name column shares.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
}

bool CLAView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Drop:
            inputSeen_ = true;
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void CLAView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ShareFaceColour();
}

void CLAView::ShareFaceColour() {
    const QColor face = palette().color(QPalette::Button);
    window_->SetNameColumnColour(display::Rgb(face.red(), face.green(), face.blue()));
}
