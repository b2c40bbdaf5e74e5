// SPDX-License-Identifier: GPL-3.0-or-later
// A push button that shows a colour and lets the user pick another with the colour dialog.
#pragma once

#include <QPushButton>
#include <cstdint>
#include <functional>
#include <optional>

class CColorButton : public QPushButton {
    Q_OBJECT

  public:
    // The colour chooser: the chosen colour, or nothing when the user cancels. The default
    // opens QColorDialog; tests put their own in.
    using Chooser = std::function<std::optional<uint32_t>(uint32_t current, QWidget* parent)>;

    explicit CColorButton(QWidget* parent = nullptr);

    // Stores the colour (0x00BBGGRR) and repaints.
    void SetColor(uint32_t colour);
    uint32_t color = 0x00FFFFFF;

    static void SetChooser(Chooser chooser);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
