// SPDX-License-Identifier: GPL-3.0-or-later
// The AutoSet progress window: yellow, "Autoset process" with 0–3 red dots growing every
// 500 ms, centred over the main window and on top; Enter and Esc do nothing.
#pragma once

#include <QTimer>
#include <QWidget>

class AutoSetProgress : public QWidget {
    Q_OBJECT

  public:
    explicit AutoSetProgress(QWidget* owner);

    // Shows the window centred over its owner.
    void ShowCentred();
    int Dots() const { return dots_; }
    QString Text() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QTimer timer_;
    int dots_ = 0;
};
