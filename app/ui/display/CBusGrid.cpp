// SPDX-License-Identifier: GPL-3.0-or-later
// The bus membership grid of the Bus Setup dialog, drawn off screen and copied once.
#include "ui/display/CBusGrid.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/SignalTable.h"

namespace {
// Paints a table of buses against signals and edits the membership bits in the attached table's
// editBuses. Painting goes through Draw, which lays out the columns for the current width before
// the header and rows use them; paintEvent draws into a cached image and Render into a fresh one.
// Clicks are resolved against the same geometry. Without a table the grid shows only its header
// and ignores edits.
const QColor kBackground(255, 255, 255);
const QColor kHeaderBackground(128, 128, 128);
const QColor kLine(200, 200, 200);
const QColor kText(0, 0, 0);
const QColor kMember(255, 0, 0);
const QColor kGroupColours[display::kGridGroupCount] = {QColor(71, 149, 181), QColor(255, 255, 0),
                                                        QColor(225, 103, 30)};
const char* const kGroupLabels[display::kGridGroupCount] = {"CLK", "A", "B"};

QRectF ToQRect(const display::GridRect& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}
int Trunc(float v) {
    return static_cast<int>(std::trunc(v));
}
}  // namespace

CBusGrid::CBusGrid(QWidget* parent) : QWidget(parent) {
    // Tells Qt not to clear the widget before painting, which holds because Draw fills the whole
    // area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Points into the table rather than at a copy, so edits through it take effect at once. Callers
// must handle null.
BusList* CBusGrid::Buses() const {
    return table_ ? &table_->editBuses : nullptr;
}

void CBusGrid::OnClick(int x, int y) {
    BusList* list = Buses();
    if (!list) return;
    // Laid out again before the hit test, so a click after a resize but before the next paint
    // still meets the right columns.
    geometry_.Layout(width());
    display::BusGridClick(geometry_, *list, selectedBus, firstVisibleBus, x, y);
}

// A bus outside the list, or a missing table, reads as not a member.
int CBusGrid::IsMember(int bus, int signal) const {
    BusList* list = Buses();
    if (!list || bus < 0 || bus >= static_cast<int>(list->size())) return 0;
    return SignalTable::TestMaskBit((*list)[bus].mask, signal) ? 1 : 0;
}

void CBusGrid::SetMember(int bus, int signal, int flag) {
    BusList* list = Buses();
    if (!list || bus < 0 || bus >= static_cast<int>(list->size())) return;
    SignalTable::SetMaskBit((*list)[bus].mask, signal, flag);
}

// For a bus outside the list this does nothing, as SetMember makes the same range check.
void CBusGrid::ToggleMember(int bus, int signal) {
    SetMember(bus, signal, !IsMember(bus, signal));
}

int CBusGrid::ScrollRange() const {
    const BusList* list = Buses();
    return display::BusGridScrollRange(height(), list ? static_cast<int>(list->size()) : 0);
}

int CBusGrid::HitName(int x, int y) const {
    const BusList* list = Buses();
    return display::BusGridHitName(x, y, list ? static_cast<int>(list->size()) : 0, firstVisibleBus);
}

void CBusGrid::resizeEvent(QResizeEvent*) {
    // Drops the old image so that the next paint allocates one of the new size.
    frame_ = QImage();
    update();
}

void CBusGrid::paintEvent(QPaintEvent*) {
    // On a HiDPI screen the frame has the screen's resolution: nothing is scaled up.
    const int scale = std::max(1, static_cast<int>(std::lround(devicePixelRatioF())));
    // At scale 2 a 300 by 200 widget gets a 600 by 400 image. With the ratio set on it, Draw keeps
    // using widget coordinates.
    if (frame_.size() != size() * scale || frame_.devicePixelRatio() != scale) {
        frame_ = QImage(size() * scale, QImage::Format_RGB32);
        frame_.setDevicePixelRatio(scale);
    }
    {
        scale_ = scale;
        // The block ends this painter before frame_ is drawn to the widget, since an image should
        // not be read while a painter is still active on it.
        QPainter p(&frame_);
        Draw(p);
    }
    QPainter(this).drawImage(0, 0, frame_);
}

QImage CBusGrid::Render(int scale) {
    // Set before Draw because Line depends on it. The value stays behind, but paintEvent sets its
    // own before each drawing.
    scale_ = std::max(1, scale);
    QImage image(size() * scale_, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale_);
    {
        QPainter p(&image);
        Draw(p);
    }
    return image;
}

QPen CBusGrid::Line(const QColor& colour) const {
    // One device pixel wide at any scale: at scale 2 the pen is 0.5 units, which covers one pixel
    // of the image.
    return QPen(colour, 1.0 / scale_);
}

void CBusGrid::Draw(QPainter& p) {
    p.fillRect(rect(), kBackground);
    geometry_.Layout(width());
    DrawHeader(p);
    DrawRows(p);
}

void CBusGrid::DrawHeader(QPainter& p) {
    const display::GridRect& h = geometry_.header;
    const float cw = geometry_.cellWidth;
    const float x0 = display::kGridNameWidth;
    p.fillRect(ToQRect(h), kHeaderBackground);
    p.setPen(Line(kLine));
    // Separators at the start of the cells and after 2 and 18 of them, so the first two groups
    // span 2 and 16 columns.
    for (float x : {x0, x0 + 2 * cw, x0 + 18 * cw})
        p.drawLine(QPointF(Trunc(x), h.top), QPointF(Trunc(x), h.bottom));
    const int mid = Trunc(h.top + (h.bottom - h.top) / 2);
    p.drawLine(QPointF(Trunc(x0), mid), QPointF(Trunc(h.right), mid));

    QFont bold("Arial", font().pointSize());
    bold.setBold(true);
    p.setFont(bold);
    for (int g = 0; g < display::kGridGroupCount; ++g) {
        const QRectF r = ToQRect(geometry_.groups[g]);
        p.fillRect(r, kGroupColours[g]);
        p.setPen(kText);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, kGroupLabels[g]);
    }
    for (int signal = 0; signal < kSignalCount; ++signal) {
        const QRectF r = ToQRect(geometry_.columns[signal]);
        QString label;
        if (signal < 2)
            label = signal == 0 ? "A" : "B";
        else
            label = QString::number((signal - 2) / 2);
        p.setPen(kText);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, label);
        p.setPen(Line(kLine));
        p.drawLine(QPointF(Trunc(r.right()), r.top()), QPointF(Trunc(r.right()), h.bottom));
    }
}

void CBusGrid::DrawRows(QPainter& p) {
    const BusList* list = Buses();
    if (!list) return;
    QFont bold("Arial", font().pointSize());
    bold.setBold(true);
    p.setFont(bold);
    const QColor highlight = palette().color(QPalette::Highlight);
    // bus indexes the list while j counts rows on screen from 0, so with firstVisibleBus at 5, bus
    // 5 is drawn in row 0.
    for (int bus = std::max(0, firstVisibleBus), j = 0; bus < static_cast<int>(list->size()); ++bus, ++j) {
        const int top = display::BusGridGeometry::RowTop(j);
        const int bottom = display::BusGridGeometry::RowBottom(j);
        // Rows run downwards, so the first one below the widget ends the drawing.
        if (top > height()) break;
        const QRect row(0, top, width(), bottom - top);
        if (bus == selectedBus) p.fillRect(row, highlight);
        p.setPen(Line(kLine));
        p.drawLine(row.left(), bottom, row.right(), bottom);
        p.setPen(kText);
        p.drawText(QRect(row.left() + 3, top, Trunc(display::kGridNameWidth) - 3, row.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString((*list)[bus].name));
        for (int signal = 0; signal < kSignalCount; ++signal) {
            if (!SignalTable::TestMaskBit((*list)[bus].mask, signal)) continue;
            const display::GridRect& c = geometry_.columns[signal];
            // A QRect built from two points includes both, so the insets keep the fill off the
            // grid lines: a cell from 100 to 120 is filled from 101 to 118.
            p.fillRect(QRect(QPoint(Trunc(c.left) + 1, top + 1), QPoint(Trunc(c.right) - 2, bottom - 2)),
                       kMember);
        }
    }
}
