// SPDX-License-Identifier: GPL-3.0-or-later
// The I2C decoder's setup dialog.
#include "ui/decode/CI2CSetupDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "document/CLADoc.h"
#include "ui/decode/SignalChoice.h"
#include "ui/display/CColorButton.h"
#include "ui/language/DialogText.h"

namespace {
// Edits the document's I2C decoder settings. The constructor copies the current settings into the
// controls and lays them out, and Commit copies the controls back once the base class confirms. In
// between, the changes live only in the widgets, so leaving by Cancel writes nothing.
constexpr int kTitleId = 318;
constexpr int kNameId = 1901;
constexpr int kColorId = 1907;
constexpr int kFormatId = 1908;
}  // namespace

CI2CSetupDlg::CI2CSetupDlg(CLADoc& doc, QWidget* parent)
    : CDecoderSetupDlg(doc, parent),
      name_(new QLineEdit(this)),
      scl_(new QComboBox(this)),
      sda_(new QComboBox(this)),
      colour_(new CColorButton(this)),
      format_(new QComboBox(this)) {
    MakeButtons(kTitleId);
    const shell::LanguageTable& language = doc.Language();
    const CI2CDecoder& d = doc_.decoders.i2c;
    const SignalTable& table = doc_.signalTable;
    name_->setText(QString::fromStdString(d.name));
    ui::FillSignalList(scl_, table, d.sclSignal, d.enabled != 0);
    ui::FillSignalList(sda_, table, d.sdaSignal, d.enabled != 0);
    colour_->SetColor(d.colour);
    ui::FillFormatList(format_, d.format);

    auto* form = new QFormLayout;
    form->addRow(ui::ControlText(language, kNameId, "Name"), name_);
    form->addRow("SCL", scl_);
    form->addRow("SDA", sda_);
    form->addRow(ui::ControlText(language, kColorId, "Color"), colour_);
    form->addRow(ui::ControlText(language, kFormatId, "Format"), format_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // This also connects Ok to the base class's Confirm; without the call Commit would not run.
    AddButtonRow(layout);
}

// Runs with the edit lock already held by Confirm. The enabled field is read when the lists are
// filled but is not written here, so Ok by itself does not switch the decoder on or off.
void CI2CSetupDlg::Commit() {
    CI2CDecoder& d = doc_.decoders.i2c;
    d.name = name_->text().toStdString();
    d.sclSignal = ui::ChosenSignal(scl_, doc_.signalTable);
    d.sdaSignal = ui::ChosenSignal(sda_, doc_.signalTable);
    d.colour = colour_->color;
    // The format is stored as the row number in the combo box, so the order of the rows that
    // FillFormatList adds fixes the meaning of the stored value.
    d.format = format_->currentIndex();
}
