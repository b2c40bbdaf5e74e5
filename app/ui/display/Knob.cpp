// SPDX-License-Identifier: GPL-3.0-or-later
// The rotary knob: a painted dial with a pointer line.
#include "ui/display/Knob.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {
// Turns mouse drags and keys into a dial angle that moves in notches, and paints the dial. Drags
// and keys both go through TurnBy, which adds to the unrounded free_ and derives angle_ from it;
// signals and painting use only angle_. A gesture is reported as Pressed, then Moved for its
// steps, then Released.
constexpr double kPi = std::numbers::pi;
// Decoration only: the 24 ticks do not line up with the 29 notches.
constexpr int kTickCount = 24;

double Wrap(double a) {
    a = std::remainder(a, 2 * kPi);  // −π … π
    // Folds −π onto π so that the bottom of the dial has a single value.
    return a <= -kPi ? a + 2 * kPi : a;
}
}  // namespace

Knob::Knob(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void Knob::SetAngle(double radians) {
    // The angle is taken as given, not rounded to a notch, and no signal is emitted.
    free_ = Wrap(radians);
    angle_ = free_;
    update();
}

// 0 at the top, growing clockwise.
double Knob::PointerAngle(QPointF p) const {
    const QPointF c = QRectF(rect()).center();
    // The arguments are swapped against the usual atan2(y, x) to put 0 at the top: a point right
    // of the centre gives π/2.
    return std::atan2(p.x() - c.x(), c.y() - p.y());
}

bool Knob::TurnBy(double radians) {
    constexpr double kNotch = 2 * kPi / kNotches;
    // Small turns add up here. A notch is about 0.217, so from 0 three turns of 0.05 give 0.05,
    // 0.10 and 0.15, and only the last rounds to notch 1.
    free_ = Wrap(free_ + radians);
    const double notch = Wrap(std::round(free_ / kNotch) * kNotch);
    if (notch == angle_) return false;
    angle_ = notch;
    update();
    return true;
}

void Knob::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    pointer_ = PointerAngle(event->position());
    Q_EMIT Pressed(angle_);
}

void Knob::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const double now = PointerAngle(event->position());
    // Wrapping the difference takes the short way across the bottom: from 3.1 to −3.1 is −6.2,
    // which becomes about +0.08 and not nearly a full turn back.
    const bool turned = TurnBy(Wrap(now - pointer_));
    pointer_ = now;
    if (turned) Q_EMIT Moved(angle_);
}

void Knob::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    Q_EMIT Released(angle_);
}

void Knob::keyPressEvent(QKeyEvent* event) {
    int notches = 0;
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Up:
            notches = 1;
            break;
        case Qt::Key_Left:
        case Qt::Key_Down:
            notches = -1;
            break;
        case Qt::Key_PageUp:
            notches = 5;
            break;
        case Qt::Key_PageDown:
            notches = -5;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // Notch by notch, as a drag would report them.
    Q_EMIT Pressed(angle_);
    for (int i = 0; i < std::abs(notches); ++i) {
        // Drops any part of a notch left over from a drag, so each key step starts from the
        // reported angle.
        free_ = angle_;
        TurnBy((notches > 0 ? 1 : -1) * 2 * kPi / kNotches);
        Q_EMIT Moved(angle_);
    }
    Q_EMIT Released(angle_);
}

void Knob::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 4.0;
    const QPointF c = QRectF(rect()).center();
    const double r = side / 2;
    // Thin lines stay one device pixel wide on a HiDPI screen.
    const double hairline = 1.0 / std::max(1.0, devicePixelRatioF());
    p.setPen(QPen(palette().color(QPalette::Mid), hairline));
    for (int i = 0; i < kTickCount; ++i) {
        const double a = i * 2 * kPi / kTickCount;
        // Screen y grows downwards, hence the minus: angle 0 points up.
        const QPointF d(std::sin(a), -std::cos(a));
        p.drawLine(c + d * (r - 1), c + d * (r - 5));
    }
    const double knob = r - 7;
    QRadialGradient face(c - QPointF(knob / 3, knob / 3), knob * 1.6);
    face.setColorAt(0, QColor(250, 250, 250));
    face.setColorAt(1, QColor(150, 155, 165));
    p.setBrush(face);
    p.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(90, 95, 105),
                  hasFocus() ? 2 : hairline));
    p.drawEllipse(c, knob, knob);
    const QPointF d(std::sin(angle_), -std::cos(angle_));
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + d * (knob * 0.25), c + d * (knob - 4));
}
