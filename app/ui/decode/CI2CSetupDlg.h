// SPDX-License-Identifier: GPL-3.0-or-later
// The I2C decoder's setup dialog.
#pragma once

#include "ui/decode/CDecoderSetupDlg.h"

// Puts a name field, two signal lists, a colour button and a format list on the base setup dialog;
// the accessors hand out the live widgets, not stored settings, and Commit overrides the base
// class's hook.
class CColorButton;
class CLADoc;
class QComboBox;
class QLineEdit;

class CI2CSetupDlg : public CDecoderSetupDlg {
    Q_OBJECT

  public:
    CI2CSetupDlg(CLADoc& doc, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return name_; }
    QComboBox* SclList() const { return scl_; }
    QComboBox* SdaList() const { return sda_; }
    CColorButton* ColorButton() const { return colour_; }
    QComboBox* FormatList() const { return format_; }

  private:
    void Commit() override;

    QLineEdit* name_;
    QComboBox* scl_;
    QComboBox* sda_;
    CColorButton* colour_;
    QComboBox* format_;
};
