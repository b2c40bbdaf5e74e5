// SPDX-License-Identifier: GPL-3.0-or-later
// The bus membership grid of the Bus Setup dialog: one row per bus of the working bus list,
// one column per signal, a filled cell where the signal belongs to the bus.
#pragma once

#include <QImage>
#include <QPen>
#include <QWidget>

#include "display/BusGridGeometry.h"

class SignalTable;

class CBusGrid : public QWidget {
    Q_OBJECT

  public:
    explicit CBusGrid(QWidget* parent = nullptr);

    void SetSignalTable(SignalTable* table) { table_ = table; }

    // Clicks in the grid's client coordinates (the dialog forwards its own).
    void OnClick(int x, int y);
    int IsMember(int bus, int signal) const;
    void SetMember(int bus, int signal, int flag);
    void ToggleMember(int bus, int signal);
    int ScrollRange() const;
    int HitName(int x, int y) const;
    // The grid as it is painted, at `scale` device pixels per pixel (2 on a HiDPI screen).
    QImage Render(int scale);

    // Set by the dialog.
    int selectedBus = 0;
    int firstVisibleBus = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    BusList* Buses() const;
    void Draw(QPainter& p);
    void DrawHeader(QPainter& p);
    void DrawRows(QPainter& p);

    QPen Line(const QColor& colour) const;  // one device pixel wide

    SignalTable* table_ = nullptr;
    int scale_ = 1;
    display::BusGridGeometry geometry_;
    QImage frame_;
};
