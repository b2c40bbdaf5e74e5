// SPDX-License-Identifier: GPL-3.0-or-later
// The small picture of a simple trigger page: a trace with the triggering moment marked,
// animated by its timer (50 ms for the rising edge, 500 ms for the other types).
#pragma once

#include <QTimer>
#include <QWidget>

class CTrigPicture : public QWidget {
    Q_OBJECT

  public:
    // type 0–4; type 5 draws picture 5 + edge (edge 0 rising, 1 falling, 2 either).
    CTrigPicture(int type, QWidget* parent = nullptr);

    void SetEdge(int edge);
    int Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int picture_;
    int phase_ = 0;
    QTimer timer_;
};
