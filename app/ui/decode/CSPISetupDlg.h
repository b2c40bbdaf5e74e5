// SPDX-License-Identifier: GPL-3.0-or-later
// The SPI decoder's setup dialog: bus signals and frame shape, and the MOSI and MISO
// channels with their own signal, name and colour.
#pragma once

#include <array>

#include "decode/CSPIDecoder.h"
#include "ui/decode/CDecoderSetupDlg.h"

// Declares a decoder setup dialog on top of CDecoderSetupDlg that keeps pointers to its Qt
// controls and hands them out through const accessors. The controls common to the bus are single
// pointers, while those repeated per channel are grouped in an array of kSpiChannels entries.
class CColorButton;
class CLADoc;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CSPISetupDlg : public CDecoderSetupDlg {
    Q_OBJECT

  public:
    CSPISetupDlg(CLADoc& doc, QWidget* parent = nullptr);

    struct Channel {
        QCheckBox* enable = nullptr;
        QComboBox* signal = nullptr;
        QLineEdit* name = nullptr;
        CColorButton* colour = nullptr;
    };

    QComboBox* ClockList() const { return clock_; }
    QComboBox* CsList() const { return cs_; }
    QComboBox* BitOrderList() const { return lsbFirst_; }
    QComboBox* FrameLengthList() const { return frameLength_; }
    QComboBox* ModeList() const { return mode_; }
    // The index is not checked, so channel must lie in 0 to kSpiChannels - 1. The result refers
    // into the dialog and must not outlive it.
    const Channel& ChannelControls(int channel) const { return channels_[channel]; }
    QComboBox* FormatList() const { return format_; }
    QCheckBox* CsActiveLow() const { return csActiveLow_; }

  private:
    void ApplyEnables();
    void Commit() override;

    QComboBox* clock_;
    QComboBox* cs_;
    QComboBox* lsbFirst_;
    QComboBox* frameLength_;
    QComboBox* mode_;
    std::array<Channel, kSpiChannels> channels_;
    QComboBox* format_;
    QCheckBox* csActiveLow_;
};
