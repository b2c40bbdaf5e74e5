// SPDX-License-Identifier: GPL-3.0-or-later
// A push button that shows a colour and lets the user pick another with the colour dialog.
#include "ui/display/CColorButton.h"

#include <qdrawutil.h>

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Red is the low byte and blue the third, so 0x000000FF gives pure red; the top byte is ignored.
QColor ToQColor(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
uint32_t FromQColor(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}
// Cancelling the dialog yields an invalid QColor, which becomes nullopt here so the caller can
// tell it from black.
std::optional<uint32_t> DialogChooser(uint32_t current, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(ToQColor(current), parent);
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
}
// One chooser shared by all buttons, built on first use.
CColorButton::Chooser& ActiveChooser() {
    static CColorButton::Chooser chooser = DialogChooser;
    return chooser;
}
}  // namespace

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {
    setMinimumSize(40, 20);
}

// An empty chooser restores the dialog, and the change reaches existing buttons too.
void CColorButton::SetChooser(Chooser chooser) {
    ActiveChooser() = chooser ? std::move(chooser) : Chooser(DialogChooser);
}

void CColorButton::SetColor(uint32_t colour) {
    color = colour & 0x00FFFFFF;
    update();
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(ToQColor(color));
    p.drawRect(r.adjusted(1, 1, -1, -1));
    // Bump edge: raised outside, sunken inside.
    qDrawShadeRect(&p, r, palette(), false, 1);
    qDrawShadeRect(&p, r.adjusted(2, 2, -2, -2), palette(), true, 1);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence -5: at
        // width 40 the outline covers 4 to 35, leaving four pixels each side.
        p.drawRect(r.adjusted(4, 4, -5, -5));
    }
}

void CColorButton::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so directly connected clicked() handlers run before the chooser
    // opens and still see the old colour.
    QPushButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (const std::optional<uint32_t> chosen = ActiveChooser()(color, this)) SetColor(*chosen);
}
