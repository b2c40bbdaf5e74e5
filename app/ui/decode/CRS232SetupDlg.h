// SPDX-License-Identifier: GPL-3.0-or-later
// The RS232 decoder's setup dialog.
#pragma once

#include "ui/decode/CDecoderSetupDlg.h"

// Puts the serial line's settings on the base setup dialog, one widget for each setting except the
// bit order, which takes two radio buttons; the accessors hand out the live widgets, whose
// contents reach the decoder only through Commit.
class CColorButton;
class CLADoc;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CRS232SetupDlg : public CDecoderSetupDlg {
    Q_OBJECT

  public:
    CRS232SetupDlg(CLADoc& doc, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return name_; }
    QComboBox* SignalList() const { return signal_; }
    QComboBox* BaudList() const { return baud_; }
    QComboBox* DataBitsList() const { return dataBits_; }
    QRadioButton* LsbFirst() const { return lsbFirst_; }
    QRadioButton* MsbFirst() const { return msbFirst_; }
    QComboBox* ParityList() const { return parity_; }
    QComboBox* StopBitsList() const { return stopBits_; }
    QComboBox* FormatList() const { return format_; }
    CColorButton* ColorButton() const { return colour_; }

  private:
    void Commit() override;

    QLineEdit* name_;
    QComboBox* signal_;
    QComboBox* baud_;
    QComboBox* dataBits_;
    // Exactly one of the two is checked from opening on; Commit stores the order from msbFirst_
    // alone.
    QRadioButton* lsbFirst_;
    QRadioButton* msbFirst_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QComboBox* format_;
    CColorButton* colour_;
};
