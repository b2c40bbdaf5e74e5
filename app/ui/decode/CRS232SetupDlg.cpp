// SPDX-License-Identifier: GPL-3.0-or-later
// The RS232 decoder's setup dialog.
#include "ui/decode/CRS232SetupDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "document/CLADoc.h"
#include "ui/decode/SignalChoice.h"
#include "ui/display/CColorButton.h"
#include "ui/language/DialogText.h"

namespace {
// Shows the RS232 decoder's settings in a form and writes them back. The constructor copies each
// setting from doc_.decoders.rs232 into a widget, and Commit copies the widgets into the same
// object. Baud rate, data bits, parity, stop bits and format are kept as list positions, not as
// the values shown, so the order of the entries is part of the stored setting.
constexpr int kTitleId = 319;
constexpr int kNameId = 1951;
constexpr int kSignalId = 1953;
constexpr int kBaudId = 1954;
constexpr int kDataBitsId = 1955;
constexpr int kParityId = 1956;
constexpr int kStopBitsId = 1957;
constexpr int kFormatId = 1958;
constexpr int kColorId = 1965;
constexpr int kLsbFirstId = 1967;
constexpr int kMsbFirstId = 1968;

// Lists a table in its own order, so that list position and table index are the same, and selects
// index. An index outside the table goes to the nearest end: 9 in a table of 4 selects entry 3.
// The table must not be empty, or clamp would get an upper bound of -1 below its lower bound of 0.
template <class Table>
void FillNumbers(QComboBox* list, const Table& values, int index) {
    for (int v : values) list->addItem(QString::number(v));
    list->setCurrentIndex(std::clamp(index, 0, list->count() - 1));
}
}  // namespace

CRS232SetupDlg::CRS232SetupDlg(CLADoc& doc, QWidget* parent)
    : CDecoderSetupDlg(doc, parent),
      name_(new QLineEdit(this)),
      signal_(new QComboBox(this)),
      baud_(new QComboBox(this)),
      dataBits_(new QComboBox(this)),
      lsbFirst_(new QRadioButton(this)),
      msbFirst_(new QRadioButton(this)),
      parity_(new QComboBox(this)),
      stopBits_(new QComboBox(this)),
      format_(new QComboBox(this)),
      colour_(new CColorButton(this)) {
    MakeButtons(kTitleId);
    const shell::LanguageTable& language = doc.Language();
    const CRS232Decoder& d = doc_.decoders.rs232;
    name_->setText(QString::fromStdString(d.name));
    ui::FillSignalList(signal_, doc_.signalTable, d.signal, d.enabled != 0);
    FillNumbers(baud_, CRS232Decoder::baudRates, d.baudIndex);
    FillNumbers(dataBits_, CRS232Decoder::dataBitChoices, d.dataBitsIndex);
    // Both buttons have the dialog as parent, so checking one unchecks the other and Commit needs
    // to ask only one of them.
    lsbFirst_->setText(ui::ControlText(language, kLsbFirstId, "LSB First"));
    msbFirst_->setText(ui::ControlText(language, kMsbFirstId, "MSB First"));
    (d.msbFirst ? msbFirst_ : lsbFirst_)->setChecked(true);
    // The position is the stored parity number: 0 none, 1 odd, 2 even.
    parity_->addItems({"None", "ODD", "EVEN"});
    parity_->setCurrentIndex(std::clamp(d.parity, 0, 2));
    FillNumbers(stopBits_, CRS232Decoder::stopBitChoices, d.stopBitsIndex);
    ui::FillFormatList(format_, d.format);
    colour_->SetColor(d.colour);

    auto* order = new QHBoxLayout;
    order->addWidget(lsbFirst_);
    order->addWidget(msbFirst_);
    auto* form = new QFormLayout;
    form->addRow(ui::ControlText(language, kNameId, "Name"), name_);
    form->addRow(ui::ControlText(language, kSignalId, "Signal"), signal_);
    form->addRow(ui::ControlText(language, kBaudId, "Baud Rate"), baud_);
    form->addRow(ui::ControlText(language, kDataBitsId, "Data Bits"), dataBits_);
    // The empty label puts the bit order in the field column, right under the data bits it belongs
    // to.
    form->addRow(QString(), order);
    form->addRow(ui::ControlText(language, kParityId, "Paity"), parity_);
    form->addRow(ui::ControlText(language, kStopBitsId, "Stop Bits"), stopBits_);
    form->addRow(ui::ControlText(language, kFormatId, "Data Format"), format_);
    form->addRow(ui::ControlText(language, kColorId, "Color"), colour_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddButtonRow(layout);
}

// Writes all the settings shown but leaves the decoder's enabled flag alone. As the constructor
// clamped what it selected, an out-of-range number is replaced here: a stored parity of 7 was
// shown as EVEN and goes back as 2.
void CRS232SetupDlg::Commit() {
    CRS232Decoder& d = doc_.decoders.rs232;
    d.name = name_->text().toStdString();
    // Unlike the list positions below, the signal is looked up through the signal table.
    d.signal = ui::ChosenSignal(signal_, doc_.signalTable);
    d.baudIndex = baud_->currentIndex();
    d.dataBitsIndex = dataBits_->currentIndex();
    d.msbFirst = msbFirst_->isChecked() ? 1 : 0;
    d.parity = parity_->currentIndex();
    d.stopBitsIndex = stopBits_->currentIndex();
    d.format = format_->currentIndex();
    d.colour = colour_->color;
}
