// SPDX-License-Identifier: GPL-3.0-or-later
// The AutoSet progress window.
#include "ui/display/AutoSetProgress.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace {
// Shows a small frameless window whose caption gains dots on a repeating timer. Each timeout
// advances dots_ and requests a repaint, and paintEvent draws whatever Text builds from the
// current count.
constexpr int kDotMs = 500;
constexpr int kMaxDots = 3;
constexpr int kWidth = 320;
constexpr int kHeight = 90;
constexpr char kText[] = "Autoset process";

QFont ArialPoints16() {
    QFont font("Arial");
    font.setPointSize(16);
    return font;
}
}  // namespace

AutoSetProgress::AutoSetProgress(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("autoSetProgress");
    setFixedSize(kWidth, kHeight);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Runs 0, 1, 2, 3 and then 1 again, as 3 % 3 + 1 = 1; zero dots appear only before the
        // first timeout.
        dots_ = dots_ % kMaxDots + 1;
        update();
    });
    // Started on construction, so the count advances even before the window is shown.
    timer_.start(kDotMs);
}

QString AutoSetProgress::Text() const {
    return QString(kText) + QString(dots_, '.');
}

void AutoSetProgress::ShowCentred() {
    if (QWidget* owner = parentWidget()) {
        // The top-level window's geometry is in screen coordinates, which is what move expects for
        // a window of its own.
        const QRect frame = owner->window()->geometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void AutoSetProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 0));
    const QFont font = ArialPoints16();
    p.setFont(font);
    p.setPen(QColor(255, 0, 0));
    // The rectangle fits the text with all three dots, so the text stays put as they grow.
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(QString(kText) + "...");
    const QRect box((width() - w) / 2, 0, w, height());
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, Text());
}

void AutoSetProgress::keyPressEvent(QKeyEvent* event) {
    event->accept();  // Enter and Esc close nothing here
}
