// SPDX-License-Identifier: GPL-3.0-or-later
// The SPI decoder's setup dialog.
#include "ui/decode/CSPISetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "document/CLADoc.h"
#include "ui/decode/SignalChoice.h"
#include "ui/display/CColorButton.h"
#include "ui/language/DialogText.h"

namespace {
// Edits the SPI decoder's bus settings and its data channels. The constructor fills the widgets
// from doc_.decoders.spi and builds one frame per channel, keeping its widgets in channels_.
// ApplyEnables makes a channel's fields usable or not by its enable box, at opening and after each
// click, and Commit writes the widgets back to the decoder. The channel number ties it together:
// the id and text tables, channels_ and the decoder's channel arrays are all indexed by it.
constexpr int kTitleId = 320;
constexpr int kBusFrameId = 2001;
constexpr int kClockId = 2002;
constexpr int kCsId = 2004;
constexpr int kBitOrderId = 2006;
constexpr int kFrameLengthId = 2008;
constexpr int kModeId = 2010;
constexpr int kFormatId = 2029;
constexpr int kCsLowId = 2031;
// Per channel (MOSI, MISO): enable, signal, name, colour.
constexpr int kChannelIds[kSpiChannels][4] = {{2015, 2013, 2017, 2018}, {2023, 2021, 2025, 2026}};
const char* const kChannelFrames[kSpiChannels] = {"MOSI", "MISO"};
const char* const kEnableTexts[kSpiChannels] = {"Enable MOSI", "Enable MISO"};
// The position is the mode number, CPOL times 2 plus CPHA: mode 2 is CPOL=1 CPHA=0.
const char* const kModeTexts[kSpiModes] = {"CPOL=0 CPHA=0", "CPOL=0 CPHA=1", "CPOL=1 CPHA=0",
                                           "CPOL=1 CPHA=1"};
}  // namespace

CSPISetupDlg::CSPISetupDlg(CLADoc& doc, QWidget* parent)
    : CDecoderSetupDlg(doc, parent),
      clock_(new QComboBox(this)),
      cs_(new QComboBox(this)),
      lsbFirst_(new QComboBox(this)),
      frameLength_(new QComboBox(this)),
      mode_(new QComboBox(this)),
      format_(new QComboBox(this)),
      csActiveLow_(new QCheckBox(this)) {
    MakeButtons(kTitleId);
    const shell::LanguageTable& language = doc.Language();
    const CSPIDecoder& d = doc_.decoders.spi;
    const SignalTable& table = doc_.signalTable;

    ui::FillSignalList(clock_, table, d.clockSignal, d.enabled != 0);
    ui::FillSignalList(cs_, table, d.csSignal, d.enabled != 0);
    // MSB comes first so that the position equals the lsbFirst setting: 0 for MSB, 1 for LSB.
    lsbFirst_->addItems({"MSB", "LSB"});
    lsbFirst_->setCurrentIndex(std::clamp(d.lsbFirst, 0, 1));
    // Position 0 is the shortest frame, so a length sits at itself minus kSpiMinFrameLength: the
    // minimum plus 3 is at position 3.
    for (int n = kSpiMinFrameLength; n <= kSpiMaxFrameLength; ++n) frameLength_->addItem(QString::number(n));
    // A stored length outside the range shows as the nearest one offered, and Commit then stores
    // that one.
    frameLength_->setCurrentIndex(
        std::clamp(d.frameLength - kSpiMinFrameLength, 0, frameLength_->count() - 1));
    for (const char* m : kModeTexts) mode_->addItem(m);
    mode_->setCurrentIndex(std::clamp(d.mode, 0, kSpiModes - 1));

    auto* busFrame = new QGroupBox(ui::ControlText(language, kBusFrameId, "SPI Bus Setup"), this);
    auto* busForm = new QFormLayout(busFrame);
    busForm->addRow(ui::ControlText(language, kClockId, "Color Signal"), clock_);
    busForm->addRow(ui::ControlText(language, kCsId, "CS Signal"), cs_);
    busForm->addRow(ui::ControlText(language, kBitOrderId, "LSBF"), lsbFirst_);
    busForm->addRow(ui::ControlText(language, kFrameLengthId, "Frame Length"), frameLength_);
    busForm->addRow(ui::ControlText(language, kModeId, "SPI Mode"), mode_);

    auto* channelsRow = new QHBoxLayout;
    for (int c = 0; c < kSpiChannels; ++c) {
        auto* frame = new QGroupBox(kChannelFrames[c], this);
        // A reference, so the widgets created below land in channels_, where ApplyEnables and
        // Commit find them.
        Channel& ch = channels_[c];
        ch.enable = new QCheckBox(ui::ControlText(language, kChannelIds[c][0], kEnableTexts[c]), frame);
        ch.signal = new QComboBox(frame);
        ch.name = new QLineEdit(frame);
        ch.colour = new CColorButton(frame);
        ch.enable->setChecked(d.channelEnabled[c] != 0);
        // The flag for a data signal needs both the decoder and this channel enabled; clock and CS
        // above go by the decoder alone.
        ui::FillSignalList(ch.signal, table, d.dataSignal[c], d.enabled != 0 && d.channelEnabled[c] != 0);
        ch.name->setText(QString::fromStdString(d.channelName[c]));
        ch.colour->SetColor(d.channelColour[c]);
        auto* form = new QFormLayout(frame);
        form->addRow(ch.enable);
        form->addRow(ui::ControlText(language, kChannelIds[c][1], "Signal"), ch.signal);
        form->addRow(ui::ControlText(language, kChannelIds[c][2], "Name"), ch.name);
        form->addRow(ui::ControlText(language, kChannelIds[c][3], "Color"), ch.colour);
        channelsRow->addWidget(frame);
        // clicked comes from the user's action and not from setChecked, so the state at opening is
        // not covered by this connection.
        connect(ch.enable, &QCheckBox::clicked, this, &CSPISetupDlg::ApplyEnables);
    }
    ui::FillFormatList(format_, d.format);
    csActiveLow_->setText(ui::ControlText(language, kCsLowId, "Data is avalible when CS is low"));
    csActiveLow_->setChecked(d.csActiveLow != 0);
    auto* bottom = new QFormLayout;
    bottom->addRow(ui::ControlText(language, kFormatId, "Data Format"), format_);
    bottom->addRow(csActiveLow_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(busFrame);
    layout->addLayout(channelsRow);
    layout->addLayout(bottom);
    AddButtonRow(layout);
    // Sets the state at opening. It has to follow the loop above, because it uses the widgets of
    // all the channels.
    ApplyEnables();
}

// Goes by the check boxes, not by the decoder, so it follows clicks that are not yet committed.
// Disabling a field keeps its contents, and they return when the channel is ticked again.
void CSPISetupDlg::ApplyEnables() {
    for (Channel& ch : channels_) {
        const bool on = ch.enable->isChecked();
        ch.signal->setEnabled(on);
        ch.name->setEnabled(on);
        ch.colour->setEnabled(on);
    }
}

// Writes the bus and channel settings; the enabled flag of the decoder as a whole is not changed
// here.
void CSPISetupDlg::Commit() {
    CSPIDecoder& d = doc_.decoders.spi;
    const SignalTable& table = doc_.signalTable;
    d.clockSignal = ui::ChosenSignal(clock_, table);
    d.csSignal = ui::ChosenSignal(cs_, table);
    d.lsbFirst = lsbFirst_->currentIndex();
    // Reverses the subtraction made in the constructor, turning the list position back into a
    // length.
    d.frameLength = frameLength_->currentIndex() + kSpiMinFrameLength;
    d.mode = mode_->currentIndex();
    // A channel that is switched off is written as well, so its signal, name and colour are kept
    // for the next time.
    for (int c = 0; c < kSpiChannels; ++c) {
        const Channel& ch = channels_[c];
        d.channelEnabled[c] = ch.enable->isChecked() ? 1 : 0;
        d.dataSignal[c] = ui::ChosenSignal(ch.signal, table);
        d.channelName[c] = ch.name->text().toStdString();
        d.channelColour[c] = ch.colour->color;
    }
    d.format = format_->currentIndex();
    d.csActiveLow = csActiveLow_->isChecked() ? 1 : 0;
}
