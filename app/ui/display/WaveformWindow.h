// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform window widget: paints the whole window off screen and copies it once, and
// turns the pointer into splitter, row-height, row-order, expand, pan and mark drags.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "base/CaptureBuffer.h"
#include "display/WaveformLayout.h"
#include "display/WaveformPainter.h"
#include "ui/display/QPainterCanvas.h"

class QPainter;
class CLADoc;

namespace display {
class DecodedRowHook;
}

class WaveformWindow : public QWidget {
    Q_OBJECT

  public:
    explicit WaveformWindow(QWidget* parent = nullptr);
    ~WaveformWindow() override;

    void SetDocument(CLADoc* doc);
    CLADoc* Document() const { return doc_; }
    void SetDecodedRowDrawer(display::DecodedRowHook* drawer) { decoded_ = drawer; }
    // The name column's face, the colour of the window's surroundings.
    void SetNameColumnColour(display::Colour colour) { nameColumnColour_ = colour; }

    display::WaveformLayout& Layout() { return layout_; }
    const display::WaveformLayout& Layout() const { return layout_; }

    // The cursor of the document's capture, clamped; and setting it (under the capture lock).
    std::int64_t Cursor();
    void SetCursor(std::int64_t sample);
    void ZoomAll();
    // Zoom keys and Ctrl+wheel: one level in or out keeping the sample under the pointer
    // where it is; false (nothing done) while the pointer is not over the wave area.
    bool ZoomAtPointer(bool zoomIn);
    // One level in or out about the window's centre, in the mode of the capture shown.
    void StepZoom(bool zoomIn);
    // Shift+wheel, the horizontal wheel and Left/Right: the picture by `steps` pan steps
    // (negative: towards the first sample).
    void Pan(int steps);
    void SetFirstVisibleRow(int row);

    // The capture the last paint drew.
    const CaptureBuffer& ShownCapture() const { return shown_; }
    // Centres the window on samples first … end − 1 and outlines them for a moment.
    void ShowSpan(std::int64_t first, std::int64_t end);
    // The first samples of the places Analyzer > Find found, in order: ticks on the ruler.
    void SetFoundPlaces(std::vector<std::int64_t> places);
    const std::vector<std::int64_t>& FoundPlaces() const { return foundPlaces_; }
    // What the pointer at (x, y) reads: time from T, and over a signal row its pulse.
    QString PointerText(int x, int y) const;
    // The pointer's last position over the window (window coordinates).
    bool HasPointer() const { return hasPointer_; }
    QPoint LastPointer() const { return lastPointer_; }

    // Marks past the last sample of the capture shown are moved onto it.
    void KeepMarksInCapture();
    // Whether what the window would draw differs from what its last paint drew: the
    // capture shown, the time base, the live levels, the rows, the marks, the display
    // options, the scroll position and the size. Cheap: no drawing.
    bool PictureChanged() const { return PictureKey() != paintedKey_; }

    // Whether the last paint drew the capture (the screenshot waits for one).
    int PaintedCaptures() const { return paintedCaptures_; }

    // Draws the window as it would appear into an image of its size times `scale` (device
    // pixels per window pixel: 2 for a HiDPI screen), that device pixel ratio set.
    QImage Render(bool fastSpans = true, int scale = 1);
    // Bytes of the window's own off-screen frame: none while it paints on the screen's pixels.
    qsizetype FrameBytes() const { return frame_.sizeInBytes(); }
    // The same passes on any canvas that covers the window's client rectangle (a PDF page).
    void DrawOn(display::Canvas& canvas);

  Q_SIGNALS:
    // The splitter moved: the horizontal scroll bar starts at the new column edge.
    void NameColumnWidthChanged(int width);
    // The cursor moved by panning.
    void CursorChanged(std::int64_t cursor);
    // The first visible row changed (wheel).
    void FirstVisibleRowChanged(int row);
    // An expand box was toggled: the view lays out again.
    void LayoutRequested();
    // The pointer moved over the window: its readout, empty outside the wave area.
    void PointerReadout(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void PaintInto(QImage& image, bool fastSpans, display::PaintCache* cache = nullptr);
    bool PaintOnScreen(QPainter& screen, const QRegion& region);
    // Through frame_, copied to the screen; `whole`: the paint covers all of the window.
    void PaintFrame(QPainter& screen, bool whole);
    std::uint64_t PictureKey() const;
    void BindSources();
    std::int64_t SampleCount() const;
    display::TimeBaseInput TimeBase() const;  // of the capture shown
    bool ZoomAt(bool zoomIn, QPoint at);
    void ToggleExpanded(int item);  // an item index outside the list is ignored

    CLADoc* doc_ = nullptr;
    display::DecodedRowHook* decoded_ = nullptr;
    display::Colour nameColumnColour_ = kButtonFaceColour;
    display::WaveformLayout layout_;
    CaptureBuffer shown_;  // the copy of the capture the last paint drew
    QImage frame_;         // off-screen picture where the screen's own cannot be drawn on, freed on resize
    display::PaintCache paintCache_;  // the ruler's and the name column's pixels of the last paint
    int paintedCaptures_ = 0;
    std::uint64_t paintedKey_ = 0;  // PictureKey() at the last paint

    // Pointer drags.
    bool rowResizeArmed_ = false;
    bool splitterArmed_ = false;
    bool splitterDragging_ = false;
    bool markDragging_ = false;
    bool panning_ = false;
    bool rowDragging_ = false;
    int dragItem_ = -1;
    int dragMark_ = -1;
    int panStartX_ = 0;
    std::int64_t panStartCursor_ = 0;
    int resizeMoves_ = 0;  // every fifth move resizes, counted over all rows
    // The span ShowSpan outlines until its timer ends.
    std::vector<std::int64_t> foundPlaces_;
    void DrawFoundPlaces(QPainter& screen) const;
    std::int64_t outlineFirst_ = -1;
    std::int64_t outlineEnd_ = -1;
    QTimer outlineTimer_;
    bool rowResized_ = false;
    bool hasPointer_ = false;
    QPoint lastPointer_;
};
