// SPDX-License-Identifier: GPL-3.0-or-later
// The overview strip, painted through an off-screen image.
#include "ui/display/OverviewBar.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "display/PanelRules.h"
#include "document/CLADoc.h"

// Paints the visible part of a capture as a bar across the widget's width. Span() computes the
// pixel range afresh from the document and the two callbacks, and paintEvent keeps the range it
// drew in painted_. Refresh() compares the two, so it can be called often and schedules a repaint
// only when the picture would change.
OverviewBar::OverviewBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OverviewBar::SetSource(const CLADoc* doc, std::function<std::int64_t()> cursor,
                            std::function<std::int64_t()> visibleSpan) {
    doc_ = doc;
    cursor_ = std::move(cursor);
    visibleSpan_ = std::move(visibleSpan);
    update();
}

void OverviewBar::resizeEvent(QResizeEvent*) {
    frame_ = QImage();  // a new size gets a new image at the next paint
}

std::optional<std::pair<int, int>> OverviewBar::Span() const {
    if (!doc_ || !cursor_ || !visibleSpan_) return std::nullopt;
    const std::int64_t count = doc_->Capture().SampleCount();
    // Limits the span to 0 … INT32_MAX before it goes into the pixel calculation.
    const std::int64_t shown = std::clamp<std::int64_t>(visibleSpan_(), 0, INT32_MAX);
    return display::OverviewSpan(0, width(), cursor_(), shown, count);
}

void OverviewBar::Refresh() {
    // An empty painted_ may also mean "nothing painted yet", so the flag tells the two apart.
    if (!paintedOnce_ || Span() != painted_) update();
}

void OverviewBar::paintEvent(QPaintEvent*) {
    if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
    frame_.fill(Qt::black);
    painted_ = Span();
    paintedOnce_ = true;
    {
        if (const auto& span = painted_) {
            QPainter p(&frame_);
            // The span's end is exclusive but QRect's corner is inclusive: a span of 10 to 20
            // fills columns 10 to 19.
            p.fillRect(QRect(QPoint(span->first, 0), QPoint(span->second - 1, height() - 1)),
                       QColor(255, 255, 0));
        }
    }
    QPainter(this).drawImage(0, 0, frame_);
}
