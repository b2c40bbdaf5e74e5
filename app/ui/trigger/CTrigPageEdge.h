// SPDX-License-Identifier: GPL-3.0-or-later
// The single-signal trigger pages (rising, falling, either edge): the target signal.
#pragma once

#include <QWidget>

class CTrigPicture;
class QComboBox;
class SignalTable;
namespace shell {
class LanguageTable;
}

class CTrigPageEdge : public QWidget {
    Q_OBJECT

  public:
    CTrigPageEdge(int type, const shell::LanguageTable& language, const SignalTable& table, int signal,
                  QWidget* parent = nullptr);

    int Signal() const;
    void SetSignal(int signal);
    QComboBox* SignalList() const { return signal_; }

  private:
    const SignalTable& table_;
    QComboBox* signal_;
    CTrigPicture* picture_;
};
