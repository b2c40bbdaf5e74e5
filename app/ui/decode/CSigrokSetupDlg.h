// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of one sigrok decoder, generated from what it declares: a signal list per
// channel, and per option a list of its values, a whole-number or number box, or a text
// field; for a decoder that reads another decoder's output, the stack to put it on; a check
// box per annotation row, cleared for a row not shown.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "decode/SigrokStack.h"
#include "sigrok/SigrokDecoderInfo.h"

namespace shell {
class LanguageTable;
}
class QCheckBox;
class QComboBox;
class QPushButton;

class CSigrokSetupDlg : public QDialog {
    Q_OBJECT

  public:
    // `current` gives the values shown (the defaults where it has none). `stacks` names the
    // stacks the decoder can be put on (none: it reads the capture's signals).
    CSigrokSetupDlg(const shell::LanguageTable& language, SigrokDecoderInfo info, const SigrokLayer& current,
                    const std::vector<std::string>& stacks, QWidget* parent = nullptr);

    // The decoder with the chosen signals, every option that differs from its default and the
    // rows not shown.
    SigrokLayer Layer() const;
    // The position of the chosen stack in `stacks`, or -1.
    int StackChoice() const;

    QPushButton* OkButton() const { return ok_; }

  private:
    void Confirm();

    const shell::LanguageTable& language_;
    SigrokDecoderInfo info_;
    std::vector<QWidget*> channelFields_;  // one QComboBox per channel
    std::vector<QWidget*> optionFields_;   // one field per option, by its type
    std::vector<QCheckBox*> rowFields_;    // one per annotation row
    QComboBox* stackOn_ = nullptr;
    QPushButton* ok_;
    QPushButton* cancel_;
};
