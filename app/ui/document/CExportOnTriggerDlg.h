// SPDX-License-Identifier: GPL-3.0-or-later
// The "Export When Trigger Setup" dialog: file type, number of files and name pattern of
// the export series after every capture.
#pragma once

#include <QDialog>

class CLADoc;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CExportOnTriggerDlg : public QDialog {
    Q_OBJECT

  public:
    CExportOnTriggerDlg(CLADoc& doc, QWidget* parent = nullptr);

    QRadioButton* CsvRadio() const { return csv_; }
    QRadioButton* TxtRadio() const { return txt_; }
    QLineEdit* MaxFilesEdit() const { return maxFiles_; }
    QLineEdit* NameEdit() const { return name_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    int FileType() const;
    void OnTypeClicked();
    void OnMaxFilesEdited(const QString& text);
    void Browse();
    void Confirm();

    CLADoc& doc_;
    QRadioButton* csv_;
    QRadioButton* txt_;
    QLineEdit* maxFiles_;
    QLineEdit* name_;
    QPushButton* browse_;
    QPushButton* ok_;
};

// Modal; on Ok the settings are stored and a new series starts. True when confirmed.
bool RunExportOnTriggerSetupDialog(QWidget* parent, CLADoc& doc);
