// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument list: one line per attached instrument's USB location.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QListWidget;
class QPushButton;
namespace shell {
class LanguageTable;
}

class CInstrumentListDlg : public QDialog {
    Q_OBJECT

  public:
    CInstrumentListDlg(const shell::LanguageTable& language, const std::vector<std::uint32_t>& locations,
                       QWidget* parent = nullptr);

    // The chosen line; 0 when none was selected.
    int chosen = 0;

    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    void Choose();

    QListWidget* list_;
    QPushButton* ok_;
};

// Modal: the chosen entry, or -1 when the list was closed by Escape or its close box.
int RunInstrumentListDialog(QWidget* parent, const shell::LanguageTable& language,
                            const std::vector<std::uint32_t>& locations);
