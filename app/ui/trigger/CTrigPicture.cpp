// SPDX-License-Identifier: GPL-3.0-or-later
// The small picture of a simple trigger page.
#include "ui/trigger/CTrigPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kFastMs = 50;
constexpr int kSlowMs = 500;
constexpr int kPhases = 20;
constexpr int kDataAndEdgeFirst = 5;
}  // namespace

CTrigPicture::CTrigPicture(int type, QWidget* parent) : QWidget(parent), picture_(type) {
    setFixedSize(160, 70);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The phase runs 0 to 19 and wraps. At 50 ms a step the rising-edge marker crosses the
        // picture in one second.
        phase_ = (phase_ + 1) % kPhases;
        update();
    });
    timer_.start(type == 0 ? kFastMs : kSlowMs);
}

void CTrigPicture::SetEdge(int edge) {
    // Edge 1 gives picture 6, the bus box above a falling edge. The timer keeps the interval the
    // constructor chose.
    picture_ = kDataAndEdgeFirst + edge;
    update();
}

void CTrigPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int lo = height() - 15, hi = 15, mid = width() / 2;
    const bool bus = picture_ >= 3;
    // The triggering moment blinks with the animation.
    const QColor marker = phase_ % 2 == 0 || picture_ == 0 ? QColor(255, 0, 0) : QColor(90, 0, 0);
    p.setPen(QPen(QColor(0, 255, 0), 2));
    if (bus) {
        const int y = height() / 2 - 10;
        QPainterPath box;
        box.moveTo(10, y);
        box.lineTo(20, y - 10);
        box.lineTo(mid - 10, y - 10);
        box.lineTo(mid, y);
        box.lineTo(mid - 10, y + 10);
        box.lineTo(20, y + 10);
        box.closeSubpath();
        p.drawPath(box);
        p.drawText(QRect(20, y - 10, mid - 30, 20), Qt::AlignCenter, "=");
        p.drawLine(mid, y, width() - 10, y);
        if (picture_ == 4) p.drawText(QRect(mid, y - 20, width() - mid, 16), Qt::AlignCenter, "t");
    }
    // Pictures 0 to 2 are edge codes already; from 5 on the offset comes off, so 7 gives 2, either
    // edge.
    const int edge = picture_ >= kDataAndEdgeFirst ? picture_ - kDataAndEdgeFirst : picture_;
    if (!bus || picture_ >= kDataAndEdgeFirst) {
        // Below a bus box the trace is squeezed to y 42 to 64 of the 70 pixels; alone it spans 15
        // to 55.
        const int top = bus ? height() - 28 : hi;
        const int bottom = bus ? height() - 6 : lo;
        const bool rising = edge == 0 || edge == 2;
        const int a = rising ? bottom : top;
        const int b = rising ? top : bottom;
        p.drawLine(10, a, mid, a);
        p.drawLine(mid, a, mid, b);
        p.drawLine(mid, b, width() - 10, b);
        if (edge == 2) p.drawLine(mid + 30, b, mid + 30, a);
    }
    // Only the rising-edge picture moves its marker: at phase 10 it is at 10 + 10 * 140 / 20 = 80,
    // the middle. The other pictures hold it at the middle, where the edge or the end of the box
    // is.
    const int x = picture_ == 0 ? 10 + phase_ * (width() - 20) / kPhases : mid;
    p.setPen(QPen(marker, 1, Qt::DashLine));
    p.drawLine(x, 2, x, height() - 2);
}
