// SPDX-License-Identifier: GPL-3.0-or-later
// Help > About: the program's picture, name and version, and the licences of the libraries
// it is built on. Releasing the mouse button anywhere over it closes it.
#pragma once

#include <QDialog>

namespace shell {
class LanguageTable;
}

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    AboutDialog(const shell::LanguageTable& language, QWidget* parent = nullptr);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
