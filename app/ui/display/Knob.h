// SPDX-License-Identifier: GPL-3.0-or-later
// A rotary knob: reports its angle in radians, wrapping by 2π within (−π, π], on mouse
// down, move and up. Dragging turns it by the pointer's turn around the centre, so a press
// alone does not move it. It turns in notches, each a little more than one rate step even
// across the wrap, so that a slow drag steps the rate as surely as a fast one; the arrow
// keys turn it one notch (Page Up and Page Down five) as a press, move and release.
#pragma once

#include <QWidget>

class Knob : public QWidget {
    Q_OBJECT

  public:
    explicit Knob(QWidget* parent = nullptr);

    double Angle() const { return angle_; }
    void SetAngle(double radians);
    static constexpr int kNotches = 29;

    QSize sizeHint() const override { return {82, 83}; }

  Q_SIGNALS:
    void Pressed(double angle);
    void Moved(double angle);
    void Released(double angle);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    double PointerAngle(QPointF p) const;
    // Turns the knob's free angle; true when the notch changed.
    bool TurnBy(double radians);

    double free_ = 0.0;   // the angle the pointer has turned it to
    double angle_ = 0.0;  // the nearest notch, as reported
    double pointer_ = 0.0;
    bool dragging_ = false;
};
