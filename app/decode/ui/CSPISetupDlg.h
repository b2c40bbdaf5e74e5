// The SPI decoder's setup dialog: bus signals and frame shape, and the MOSI and MISO
// channels with their own signal, name and colour.
#pragma once

#include <QDialog>
#include <array>

#include "decode/CSPIDecoder.h"

// Groups the controls for one SPI bus: single widgets for the settings both channels share, and an
// array with one set of widgets per channel. Accessors hand out the widgets, so a caller can read
// or change them directly.
class CColorButton;
class CLADoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CSPISetupDlg : public QDialog {
    Q_OBJECT

  public:
    CSPISetupDlg(CLADoc& doc, QWidget* parent = nullptr);

    // Public because ChannelControls returns it; the pointers are null until a widget is assigned.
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
    // The index goes straight into the array, so it must lie between 0 and kSpiChannels - 1.
    const Channel& ChannelControls(int channel) const { return channels_[channel]; }
    QComboBox* FormatList() const { return format_; }
    QCheckBox* CsActiveLow() const { return csActiveLow_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void ApplyEnables();
    void Confirm();

    // A reference, so the document must outlive the dialog.
    CLADoc& doc_;
    QComboBox* clock_;
    QComboBox* cs_;
    QComboBox* lsbFirst_;
    QComboBox* frameLength_;
    QComboBox* mode_;
    std::array<Channel, kSpiChannels> channels_;
    QComboBox* format_;
    QCheckBox* csActiveLow_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
