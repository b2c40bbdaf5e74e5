// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform window widget: paints the whole window off screen and copies it once, and
// turns the pointer into splitter, row-height, row-order, expand, pan and mark drags.
#include "ui/display/WaveformWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <string>

#include "display/MarkAccess.h"
#include "display/PointerStatus.h"
#include "document/CLADoc.h"
#include "document/ViewEdits.h"
#include "ui/display/QPainterCanvas.h"

namespace {
// Row resizing acts on one pointer move in five, which spares most of the relayouts and repaints
// during a drag.
constexpr int kResizeEveryNthMove = 5;
constexpr int kWheelNotch = 120;
constexpr int kOutlineMilliseconds = 1500;
// Only paintEvent sets and clears it, on the GUI thread where Qt paints widgets, so a plain bool
// is enough.
bool g_windowPainting = false;  // process-wide: a paint inside a paint returns at once
}  // namespace

WaveformWindow::WaveformWindow(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background first, so paintEvent has to cover each pixel itself, also
    // without a document.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is down, and the readout, the hover
    // cursors and the arming of a row resize would not work.
    setMouseTracking(true);
    setMinimumSize(1, 1);
    // Fires once per start. Setting outlineFirst_ to -1 is what makes paintEvent stop drawing the
    // outline.
    outlineTimer_.setSingleShot(true);
    connect(&outlineTimer_, &QTimer::timeout, this, [this] {
        outlineFirst_ = outlineEnd_ = -1;
        update();
    });
}

// An empty or reversed span is ignored. The middle is computed from the length, so samples 100 to
// 200 put the cursor at 150. Calling again while an outline is shown replaces the span and
// restarts the 1500 ms.
void WaveformWindow::ShowSpan(std::int64_t first, std::int64_t end) {
    if (!doc_ || end <= first) return;
    SetCursor(first + (end - first) / 2);
    outlineFirst_ = first;
    outlineEnd_ = end;
    outlineTimer_.start(kOutlineMilliseconds);
    update();
}

// Reads positions through layout_, so the answer matches the picture last laid out. With an
// external clock the period is handed over as 0.0 rather than the one in the time base.
QString WaveformWindow::PointerText(int x, int y) const {
    if (!doc_) return {};
    const display::TimeBaseInput t = TimeBase();
    ReadoutWords words;
    words.low = doc_->AdditionText(display::kTextReadoutLow);
    words.high = doc_->AdditionText(display::kTextReadoutHigh);
    words.period = doc_->AdditionText(display::kTextReadoutPeriod);
    words.samples = doc_->AdditionText(display::kTextReadoutSamples);
    words.sample = doc_->AdditionText(display::kTextReadoutSample);
    return QString::fromStdString(
        display::PointerStatusText(layout_, x, y, t.externalClock ? 0.0 : t.samplePeriod, words));
}

WaveformWindow::~WaveformWindow() = default;

// The capture is copied before the sources are bound, so layout_ starts with this document's
// samples and not those of the one before.
void WaveformWindow::SetDocument(CLADoc* doc) {
    doc_ = doc;
    if (doc_) shown_ = doc_->ShownCapture();
    BindSources();
}

// Gives layout_ pointers, not copies: the capture is shown_, the window's own copy, while rows,
// settings and marks are the document's live members. Assigning a new capture to shown_ therefore
// reaches the layout without another bind, and the document must outlive its use here.
void WaveformWindow::BindSources() {
    if (!doc_) return;
    display::WaveformSources s;
    s.capture = &shown_;
    s.signalTable = &doc_->signalTable;
    s.list = &doc_->rows;
    s.settings = &doc_->display;
    s.marks = &doc_->marks;
    layout_.SetSources(s);
    layout_.SetClientRect(display::Rect{0, 0, width(), height()});
}

// Counts the copy on show, so panning limits agree with what is on the screen even if the document
// holds a newer capture.
std::int64_t WaveformWindow::SampleCount() const {
    return shown_.SampleCount();
}

std::int64_t WaveformWindow::Cursor() {
    if (!doc_) return 0;
    return doc_->Capture().Cursor();
}

// Writes the cursor to both the document and shown_, because layout_ reads the copy and would
// otherwise answer with the old position until the next paint. It emits nothing; callers that pan
// or zoom at the pointer send CursorChanged themselves.
void WaveformWindow::SetCursor(std::int64_t sample) {
    if (!doc_) return;
    doc_->Capture().SetCursor(sample);
    shown_.cursor = sample;
    update();
}

void WaveformWindow::ZoomAll() {
    if (!doc_) return;
    // The layout works on shown_, so the copy is refreshed first; the cursor it holds after the
    // zoom is then carried back to the document.
    shown_ = doc_->ShownCapture();
    layout_.ZoomAll(TimeBase());
    doc_->Capture().SetCursor(shown_.cursor);
    update();
}

display::TimeBaseInput WaveformWindow::TimeBase() const {
    return display::TimeBaseInput{doc_->PeriodOf(shown_), shown_.timing.externalClock != 0};
}

// Only marks beyond the end are touched: with 1000 samples a mark at 1200 moves to 999, and one at
// 400 stays.
void WaveformWindow::KeepMarksInCapture() {
    if (!doc_) return;
    const std::int64_t last = doc_->ShownSampleCount() - 1;
    for (int i = 0; i < display::MarkCount(&doc_->marks); ++i)
        if (display::MarkPosition(doc_->marks, i) > last) display::SetMarkPosition(doc_->marks, i, last);
}

namespace {
// FNV-1a: a quick fingerprint, not a check against tampering.
class Fingerprint {
  public:
    // Hashes the value's raw bytes, so pass only plain values without padding or pointers to their
    // content; strings take the overload below.
    template <class T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof value; ++i) hash_ = (hash_ ^ bytes[i]) * kPrime;
    }
    void Add(const std::string& text) {
        for (unsigned char c : text) hash_ = (hash_ ^ c) * kPrime;
        // The length closes each text, so that neighbouring names cannot run together: "ab", "c"
        // and "a", "bc" give different keys.
        Add(text.size());
    }
    std::uint64_t Value() const { return hash_; }

  private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};
}  // namespace

// Whatever changes the picture has to be added here, or PictureChanged misses it and the screen
// stays stale. The capture is fetched anew from the document instead of using shown_, since a
// capture that arrived after the last paint is just what must be noticed. Without a document the
// key is 0.
std::uint64_t WaveformWindow::PictureKey() const {
    if (!doc_) return 0;
    Fingerprint f;
    const CaptureBuffer shown = doc_->ShownCapture();
    for (std::uint64_t word : shown.words) f.Add(word);
    f.Add(shown.cursor);
    f.Add(shown.triggerSample);
    f.Add(shown.compressed);
    f.Add(shown.hasData);
    // The ruler and the zoom follow the clock the capture was taken with.
    f.Add(shown.timing.rateIndex);
    f.Add(shown.timing.externalClock);
    f.Add(shown.timing.externalSource);
    f.Add(doc_->hardware.SamplePeriod());
    f.Add(doc_->hardware.externalClock.load());
    f.Add(doc_->hardware.liveLevels.load());
    // The revision stands for the list of rows; heights and colours are added one by one below.
    f.Add(doc_->rows.Revision());
    for (const DisplayItem& item : doc_->rows.items) {
        f.Add(item.height);
        f.Add(item.colour);
    }
    for (const Mark& mark : doc_->marks.marks) {
        f.Add(mark.position);
        f.Add(mark.colour);
        f.Add(mark.name);
    }
    const DisplaySettings& d = doc_->display;
    for (const auto value :
         {d.waveBackColour, d.nameTextColour, d.triggerColour, d.rulerColour, d.gridColour})
        f.Add(value);
    for (const auto value : {d.showGrid, d.showTrigger, d.showMark, d.zoomTime, d.zoomSample}) f.Add(value);
    f.Add(layout_.FirstVisibleRow());
    f.Add(layout_.NameColumnWidth());
    f.Add(width());
    f.Add(height());
    f.Add(nameColumnColour_);
    f.Add(outlineFirst_);
    return f.Value();
}

// Sends no FirstVisibleRowChanged, unlike the wheel, so a scroll bar that calls this gets no echo.
void WaveformWindow::SetFirstVisibleRow(int row) {
    layout_.SetFirstVisibleRow(row);
    update();
}

void WaveformWindow::PaintInto(QImage& image, bool fastSpans, display::PaintCache* cache) {
    display::QPainterCanvas canvas(image, fastSpans, cache);
    DrawOn(canvas);
}

// All drawing of the picture comes through here: screen, frame, Render and PDF. Each call replaces
// shown_ with the document's current capture, so an export also moves the window's copy forward.
void WaveformWindow::DrawOn(display::Canvas& canvas) {
    if (!doc_) return;
    // The copy must be fresh before TimeBase() is asked below, as the time base is taken from
    // shown_.
    shown_ = doc_->ShownCapture();
    BindSources();
    display::PaintInputs inputs;
    inputs.timeBase = TimeBase();
    inputs.liveLevels = doc_->hardware.liveLevels.load();
    inputs.decoded = decoded_;
    inputs.nameColumnColour = nameColumnColour_;
    // The paint clamps the cursor of its copy only; the document's clamps itself when read.
    display::PaintWaveform(canvas, layout_, inputs);
    // Paints without captured data do not count, so whoever waits for a picture of a capture is
    // not released by an empty one.
    if (shown_.hasData) ++paintedCaptures_;
}

// An 800 by 600 window at scale 2 gives 1600 by 1200 pixels, while the ratio set on the image
// keeps drawing coordinates at 800 by 600. A scale below 1 counts as 1, and without a document the
// image stays black. No cache is passed, so paintCache_ keeps describing the window's own pixels.
QImage WaveformWindow::Render(bool fastSpans, int scale) {
    scale = std::max(1, scale);
    QImage image(std::max(1, width()) * scale, std::max(1, height()) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    if (doc_) PaintInto(image, fastSpans);
    return image;
}

// Qt keeps the window's pixels in an image of its own: where the painter draws straight
// into one laid out as the frame at a whole pixel ratio, the picture is drawn there, inside
// the part being repainted, instead of into a frame of the window's size copied over it.
bool WaveformWindow::PaintOnScreen(QPainter& screen, const QRegion& region) {
    QPaintEngine* engine = screen.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // Each refusal comes before the first pixel is drawn, so on false the caller can still paint
    // the usual way through the frame. A region of several rectangles is refused because the
    // single clip below could not describe it.
    if (!doc_ || !device || device->devType() != QInternal::Image || region.rectCount() != 1) return false;
    auto& target = *static_cast<QImage*>(device);
    // The device transform holds both the pixel ratio and the widget's place in the window's
    // image. A ratio of 1.5 rounds to 2, differs from it and is refused below, as is an origin
    // between two pixels.
    const QTransform t = screen.deviceTransform();
    const int s = std::max(1, static_cast<int>(std::lround(t.m11())));
    const QPointF origin = t.map(QPointF(0, 0));
    const int ox = static_cast<int>(std::lround(origin.x())), oy = static_cast<int>(std::lround(origin.y()));
    // An opaque window's premultiplied pixels are laid out as the frame's: alpha 255, then red,
    // green and blue; drawn as the frame, they stay opaque.
    const bool layout =
        target.format() == QImage::Format_RGB32 || target.format() == QImage::Format_ARGB32_Premultiplied;
    if (!layout || t.type() > QTransform::TxScale || t.m11() != s || t.m22() != s || origin.x() != ox ||
        origin.y() != oy || ox < 0 || oy < 0 || ox + width() * s > target.width() ||
        oy + height() * s > target.height())
        return false;
    // The painter draws into these very pixels; a detaching access could move them.
    auto* bits = const_cast<uchar*>(target.constBits()) +
                 static_cast<std::ptrdiff_t>(oy) * target.bytesPerLine() +
                 static_cast<std::ptrdiff_t>(ox) * 4;
    // Wraps the target's memory without copying or owning it, starting at the widget's top left
    // pixel and keeping the target's line length, so each row steps over the pixels beside the
    // widget. It must not outlive the target.
    QImage view(bits, width() * s, height() * s, target.bytesPerLine(), QImage::Format_RGB32);
    view.setDevicePixelRatio(s);
    const QRect part = region.boundingRect().intersected(rect());
    {
        // The block ends this canvas before the caller goes on drawing with `screen` on the same
        // pixels.
        display::QPainterCanvas canvas(view, true, &paintCache_);
        // QRect's right() and bottom() are the last pixels inside, while the canvas takes the edge
        // after them: a part at 10 with width 20 has right() 29 and is clipped at 30.
        canvas.PushClip(display::Rect{part.left(), part.top(), part.right() + 1, part.bottom() + 1});
        DrawOn(canvas);
    }
    return true;
}

// Draws the picture straight on the screen's pixels if PaintOnScreen accepts them, else through
// frame_. The outline and the ticks come last and on `screen` only, so they lie on top and never
// get into Render's images.
void WaveformWindow::paintEvent(QPaintEvent* event) {
    if (g_windowPainting) return;
    g_windowPainting = true;
    QPainter screen(this);
    // A part repainted leaves the rest of the screen as it was: only a whole picture drawn
    // takes the key, so that the repaint tick still draws the rest of a changed one.
    const bool whole = QRegion(rect()).subtracted(event->region()).isEmpty();
    if (PaintOnScreen(screen, event->region())) {
        if (whole) paintedKey_ = PictureKey();
        // The frame is not needed while direct drawing works, so its memory is given back;
        // PaintFrame allocates it again on demand.
        frame_ = QImage();
    } else {
        PaintFrame(screen, whole);
    }
    if (outlineFirst_ >= 0 && doc_) {
        const int left = static_cast<int>(layout_.SampleToX(outlineFirst_));
        // A short span stays visible: if both ends fall on x 300, right becomes 302 and the
        // rectangle runs from 298 to 304.
        const int right = std::max(left + 2, static_cast<int>(layout_.SampleToX(outlineEnd_)));
        screen.setPen(QPen(Qt::yellow, 2, Qt::DashLine));
        screen.drawRect(QRect(QPoint(left - 2, display::kRulerHeight + 1), QPoint(right + 2, height() - 2)));
    }
    if (!foundPlaces_.empty() && doc_) DrawFoundPlaces(screen);
    g_windowPainting = false;
}

// The whole frame is drawn even for a partial repaint, and the painter's clip limits what reaches
// the screen. The image is allocated again only when the size or the ratio changed.
void WaveformWindow::PaintFrame(QPainter& screen, bool whole) {
    // On a HiDPI screen the frame has the screen's resolution, so that nothing is scaled up
    // on the way to the screen; a fractional ratio is drawn at the next whole one.
    const int scale = std::max(1, static_cast<int>(std::lround(devicePixelRatioF())));
    const QSize frameSize(std::max(1, width()) * scale, std::max(1, height()) * scale);
    if (frame_.size() != frameSize || frame_.devicePixelRatio() != scale) {
        frame_ = QImage(frameSize, QImage::Format_RGB32);
        frame_.setDevicePixelRatio(scale);
    }
    if (doc_) {
        PaintInto(frame_, true, &paintCache_);
        if (whole) paintedKey_ = PictureKey();
    } else {
        frame_.fill(Qt::black);
    }
    screen.drawImage(0, 0, frame_);
}

// The places must be in ascending order: DrawFoundPlaces searches them by bisection and stops at
// the first one past the right edge.
void WaveformWindow::SetFoundPlaces(std::vector<std::int64_t> places) {
    foundPlaces_ = std::move(places);
    update();
}

void WaveformWindow::DrawFoundPlaces(QPainter& screen) const {
    // Small orange ticks on the ruler's lower edge, over the frame: the picture itself, its
    // exports and prints stay as they are.
    constexpr int kTick = 5;
    const display::Rect ruler = layout_.RulerRect();
    screen.setPen(QColor(255, 140, 0));
    // Starts one column left of the ruler, so that a tick in the ruler's first column is not taken
    // for a repeat.
    int lastX = ruler.left - 1;
    // Skips the places before the view without walking them. The search starts one sample early,
    // so that a place at the very edge is not lost to rounding, and the loop drops what still lies
    // to the left.
    const auto first = std::lower_bound(foundPlaces_.begin(), foundPlaces_.end(),
                                        std::max<std::int64_t>(0, layout_.XToSample(ruler.left) - 1));
    for (auto it = first; it != foundPlaces_.end(); ++it) {
        const double x = layout_.SampleToX(*it);
        if (x >= ruler.right) break;
        const int xi = static_cast<int>(x);
        if (xi < ruler.left || xi == lastX) continue;  // one tick a pixel column
        screen.drawLine(xi, ruler.bottom - kTick, xi, ruler.bottom - 1);
        lastX = xi;
    }
}

void WaveformWindow::resizeEvent(QResizeEvent*) {
    frame_ = QImage();
    layout_.SetClientRect(display::Rect{0, 0, width(), height()});
}

// Starts at most one kind of drag. An armed row resize takes the press for itself: it needs no
// flag here, as mouseMoveEvent goes by rowResizeArmed_.
void WaveformWindow::mousePressEvent(QMouseEvent* event) {
    if (!doc_ || event->button() != Qt::LeftButton || rowResizeArmed_) return;
    const QPoint p = event->position().toPoint();
    // HitTest leaves the item or mark it found in layout_, where HitItem() and HitMark() read it,
    // so they are valid only right after it.
    const int code = layout_.HitTest(p.x(), p.y());
    switch (code) {
        case display::kHitExpandBox:
        // A press on the expand box also starts a row drag; what lies under the pointer at the
        // release decides between toggling and moving.
        case display::kHitRowName:
            rowDragging_ = true;
            dragItem_ = layout_.HitItem();
            break;
        case display::kHitWave:
            panning_ = true;
            panStartX_ = p.x();
            panStartCursor_ = Cursor();
            break;
        case display::kHitSplitter:
            splitterDragging_ = true;
            break;
        case display::kHitMark:
            markDragging_ = true;
            dragMark_ = layout_.HitMark();
            break;
        default:
            break;
    }
}

void WaveformWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    hasPointer_ = true;
    lastPointer_ = p;
    if (!doc_) return;
    // Any state other than the left button alone counts as hovering: the readout is shown, and the
    // flags and the cursor shape are set for the next press.
    if (event->buttons() != Qt::LeftButton) {
        const QString readout = PointerText(p.x(), p.y());
        Q_EMIT PointerReadout(readout);
        if (readout.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), readout, this);
        markDragging_ = false;
        // The row border is asked first, so it wins where it meets the splitter.
        if (layout_.HitTestRowBorder(p.x(), p.y())) {
            rowResizeArmed_ = true;
            splitterArmed_ = false;
            setCursor(Qt::SizeVerCursor);
        } else if (layout_.HitTest(p.x(), p.y()) == display::kHitSplitter) {
            splitterArmed_ = true;
            rowResizeArmed_ = false;
            setCursor(Qt::SizeHorCursor);
        } else {
            rowResizeArmed_ = false;
            splitterArmed_ = false;
            unsetCursor();
        }
        return;
    }
    // The armed flag changes only while hovering, so it holds for the whole drag even when the
    // pointer leaves the border. No HitTest may run in this branch, as it makes the layout forget
    // the row being resized.
    if (rowResizeArmed_) {
        if (++resizeMoves_ % kResizeEveryNthMove == 0) {
            ResizeHitRow(*doc_, layout_, p.x(), p.y());
            rowResized_ = true;
            update();
        }
        return;
    }
    if (splitterDragging_) {
        layout_.SetNameColumnWidth(p.x());
        Q_EMIT NameColumnWidthChanged(layout_.NameColumnWidth());
    } else if (markDragging_) {
        // The index is checked on each move, as the number of marks may have changed since the
        // press.
        if (dragMark_ >= 0 && dragMark_ < display::MarkCount(&doc_->marks))
            display::SetMarkPosition(doc_->marks, dragMark_, layout_.XToSample(p.x()));
    } else if (panning_) {
        const std::int64_t count = SampleCount();
        // Reckoned from the press and not from the last move, so rounding does not add up.
        // Dragging right shows earlier samples: from cursor 5000, a move of 40 pixels worth 400
        // samples gives 4600.
        std::int64_t c = panStartCursor_ - layout_.PixelsToSamples(p.x() - panStartX_);
        // The inner max keeps the upper bound at 0 for an empty capture, since std::clamp needs
        // bounds in order.
        c = std::clamp<std::int64_t>(c, 0, std::max<std::int64_t>(count - 1, 0));
        SetCursor(c);
        Q_EMIT CursorChanged(c);
    }
    update();
}

void WaveformWindow::ToggleExpanded(int item) {
    ToggleItemExpanded(*doc_, item);
}

void WaveformWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!doc_ || event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // A row moves only if the press began on a row; the target may also be a sub-row, whose item
    // is then used.
    const bool wasRowDrag = rowDragging_;
    // The hit test below forgets the resized row; lay every row out again instead.
    if (rowResized_) layout_.InvalidateRows();
    rowResized_ = false;
    const int code = layout_.HitTest(p.x(), p.y());
    if (code == display::kHitExpandBox) {
        ToggleExpanded(layout_.HitItem());
        Q_EMIT LayoutRequested();
    } else if ((code == display::kHitRowName || code == display::kHitSubRow) && wasRowDrag) {
        MoveItem(*doc_, dragItem_, layout_.HitItem());
    }
    // All drags end here whatever was hit, and the indexes go back to -1 so that no later move
    // uses an old one.
    rowDragging_ = false;
    panning_ = false;
    splitterDragging_ = false;
    markDragging_ = false;
    dragItem_ = -1;
    dragMark_ = -1;
    update();
}

// Qt sends this in place of the second press, so no row drag is started and the release that
// follows moves no row.
void WaveformWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!doc_ || event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    if (layout_.HitTest(p.x(), p.y()) != display::kHitRowName) return;
    ToggleExpanded(layout_.HitItem());
    Q_EMIT LayoutRequested();
    update();
}

// lastPointer_ keeps its value, so it is to be trusted only while hasPointer_ is true.
void WaveformWindow::leaveEvent(QEvent*) {
    hasPointer_ = false;
}

bool WaveformWindow::ZoomAtPointer(bool zoomIn) {
    return hasPointer_ && ZoomAt(zoomIn, lastPointer_);
}

bool WaveformWindow::ZoomAt(bool zoomIn, QPoint at) {
    if (!doc_) return false;
    const display::Rect wave = layout_.WaveRect();
    if (!wave.Contains(at.x(), at.y())) return false;
    // The layout and TimeBase() both read shown_, so it is refreshed before the zoom. The cursor
    // that keeps the sample in place comes back from the layout and is then stored in the
    // document.
    shown_ = doc_->ShownCapture();
    const std::int64_t cursor = layout_.ZoomAt(zoomIn, at.x(), TimeBase());
    SetCursor(cursor);
    Q_EMIT CursorChanged(cursor);
    return true;
}

void WaveformWindow::StepZoom(bool zoomIn) {
    if (!doc_) return;
    zoomIn ? layout_.ZoomIn(TimeBase()) : layout_.ZoomOut(TimeBase());
    update();
}

// Stops at the ends: with a pan step of 50 and the cursor at 30, one step back gives -20 and is
// held at 0. CursorChanged is sent even if the cursor stayed where it was.
void WaveformWindow::Pan(int steps) {
    if (!doc_ || steps == 0) return;
    const std::int64_t last = std::max<std::int64_t>(0, SampleCount() - 1);
    const std::int64_t cursor = std::clamp<std::int64_t>(Cursor() + steps * layout_.PanStep(), 0, last);
    SetCursor(cursor);
    Q_EMIT CursorChanged(cursor);
}

void WaveformWindow::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is let through because macOS sets it for the ordinary arrow keys. Other
    // combinations go to QWidget, so that parents can still use them.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            Pan(event->key() == Qt::Key_Left ? -1 : 1);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void WaveformWindow::wheelEvent(QWheelEvent* event) {
    // Accepted in every case, so that a parent does not scroll as well.
    event->accept();
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // One level per event, however far the wheel turned.
        if (delta.y() != 0) ZoomAt(delta.y() > 0, event->position().toPoint());  // away zooms in
        return;
    }
    // Shift turns the wheel sideways (some systems hand it over as a horizontal turn).
    if (delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier)) {
        const int turn = delta.x() != 0 ? delta.x() : delta.y();
        // Negated because a positive turn goes towards the first sample: 240 gives -2, two pan
        // steps back.
        Pan(-turn / kWheelNotch);
        return;
    }
    const int range = layout_.VerticalScrollRange();
    // With no range all rows fit and there is nothing to scroll.
    if (range == 0) return;
    const int notches = event->angleDelta().y() / kWheelNotch;
    if (notches == 0) return;
    // Away from the user scrolls up: one row per notch.
    const int row = std::clamp(layout_.FirstVisibleRow() - notches, 0, range + 1);
    // At either end the clamp gives back the same row, and neither a signal nor a repaint follows.
    if (row == layout_.FirstVisibleRow()) return;
    layout_.SetFirstVisibleRow(row);
    Q_EMIT FirstVisibleRowChanged(row);
    update();
}
