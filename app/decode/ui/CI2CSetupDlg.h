// The I2C decoder's setup dialog.
#pragma once

#include <QDialog>

// Exposes the dialog's input controls and buttons through accessors, which are const themselves
// but return pointers through which a caller can change the widgets.
class CColorButton;
class CLADoc;
class QComboBox;
class QLineEdit;
class QPushButton;

class CI2CSetupDlg : public QDialog {
    Q_OBJECT

  public:
    CI2CSetupDlg(CLADoc& doc, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return name_; }
    QComboBox* SclList() const { return scl_; }
    QComboBox* SdaList() const { return sda_; }
    CColorButton* ColorButton() const { return colour_; }
    QComboBox* FormatList() const { return format_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void Confirm();

    // Held by reference, not copied, so the document must outlive the dialog.
    CLADoc& doc_;
    QLineEdit* name_;
    QComboBox* scl_;
    QComboBox* sda_;
    CColorButton* colour_;
    QComboBox* format_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
