// The main window: caption, a first set of menus, the status bar with the acquisition state
// and the clock, and the view as its client.
#include "shell/ui/CMainFrame.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QMenuBar>
#include <QStatusBar>

#include "acquisition/AcquisitionCodes.h"
#include "display/ui/CLAView.h"
#include "document/CLADoc.h"
#include "shell/ui/QtPrompts.h"

namespace {
// Ties one document to one view: the constructor lends the document its prompts, makes the view
// the central widget and starts a timer that keeps the status bar current. Menu entries forward to
// the view, and loading a project rebuilds the view only when the document reports success.
// Closing the window and destroying it both shut the view down, so Shutdown can run twice on the
// same view.
constexpr int kStatusMs = 50;
constexpr int kMaxDots = 6;
constexpr int kPaneDivisor = 6;  // panes 1 and 2 are each a sixth of the frame's width

// These states wait for something to happen, so their text is animated; the others stand still.
bool StatusTakesDots(int code) {
    return code == STATUS_CONFIGURE || code == STATUS_SEARCHING || code == STATUS_WAITING;
}
}  // namespace

CMainFrame::CMainFrame(CLADoc& doc, bool unattended, QWidget* parent)
    : QMainWindow(parent), doc_(doc), prompts_(std::make_unique<QtPrompts>(this, unattended)) {
    setWindowTitle(kMainFrameCaption);
    setMinimumSize(kMainFrameMinWidth, kMainFrameMinHeight);
    resize(kMainFrameMinWidth, kMainFrameMinHeight);

    // The document borrows this pointer while the frame owns the object, so the destructor has to
    // take it back.
    doc_.prompts = prompts_.get();
    view_ = new CLAView(doc_, *prompts_, this);
    setCentralWidget(view_);

    messagePane_ = new QLabel("Ready", this);
    statusPane_ = new QLabel(this);
    clockPane_ = new QLabel(this);
    statusBar()->addWidget(messagePane_, 1);
    statusBar()->addPermanentWidget(statusPane_);
    statusBar()->addPermanentWidget(clockPane_);
    BuildMenus();

    connect(&statusTimer_, &QTimer::timeout, this, &CMainFrame::UpdateStatus);
    statusTimer_.start(kStatusMs);
    // Fills the panes at once; otherwise they would stay empty until the first timer tick.
    UpdateStatus();
}

CMainFrame::~CMainFrame() {
    // The document is held by reference and can outlive the frame. The view stops first, then the
    // pointer is cleared before prompts_ is destroyed with the members.
    view_->Shutdown();
    doc_.prompts = nullptr;
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu("File");
    file->addAction("Load Project...", QKeySequence("Ctrl+O"), this, [this] {
        if (doc_.LoadProject()) view_->RebuildFromDocument();
    });
    file->addSeparator();
    file->addAction("Exit", QKeySequence("Ctrl+X"), this, [this] { close(); });

    QMenu* viewMenu = menuBar()->addMenu("View");
    viewMenu->addAction("Zoom In", QKeySequence("Ctrl+1"), this, [this] { view_->ZoomIn(); });
    viewMenu->addAction("Zoom Out", QKeySequence("Ctrl+2"), this, [this] { view_->ZoomOut(); });
    viewMenu->addAction("Zoom All", QKeySequence("Ctrl+3"), this, [this] { view_->ZoomAll(); });

    QMenu* analyzer = menuBar()->addMenu("Analyzer");
    analyzer->addAction("Scroll to First Sample", QKeySequence("Ctrl+F"), this,
                        [this] { view_->ScrollToFirstSample(); });
    analyzer->addAction("Scroll to Trigger", QKeySequence("Ctrl+T"), this,
                        [this] { view_->ScrollToTrigger(); });
    analyzer->addAction("Scroll to Last Sample", QKeySequence("Ctrl+E"), this,
                        [this] { view_->ScrollToLastSample(); });
}

void CMainFrame::UpdateStatus() {
    // Demo mode hides whatever state the hardware reports.
    const int code = doc_.hardware.demo.load() ? STATUS_DEMO : doc_.hardware.status.load();
    QString text = HardwareSession::StatusText(code);
    if (StatusTakesDots(code)) text += QString(dots_, '.');
    // The count runs 1 to 6 and back to 1, one step per tick, so a cycle takes 6 × 50 = 300 ms. It
    // also advances while the text shows no dots.
    if (++dots_ > kMaxDots) dots_ = 1;
    statusPane_->setText(text);
    const QDateTime now = QDateTime::currentDateTime();
    clockPane_->setText(QString::asprintf("%4d-%02d-%02d  %02d:%02d    ", now.date().year(),
                                          now.date().month(), now.date().day(), now.time().hour(),
                                          now.time().minute()));
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The panes follow the frame's width, 66 pixels each at the minimum of 400; the message pane
    // stretches over the rest.
    statusPane_->setFixedWidth(width() / kPaneDivisor);
    clockPane_->setFixedWidth(width() / kPaneDivisor);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Exit never asks whether to save the project.
    view_->Shutdown();
    event->accept();
}
