// The Plug-in Manager: the three decoders with a check box each, Edit for the selected
// decoder's setup, Ok switching the decoders on and off.
#pragma once

#include <QDialog>

class CLADoc;
class QListWidget;
class QPushButton;

class CPluginManagerDlg : public QDialog {
    Q_OBJECT

  public:
    CPluginManagerDlg(CLADoc& doc, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    QPushButton* EditButton() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void Edit();
    void Confirm();

    CLADoc& doc_;
    QListWidget* list_;
    QPushButton* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The decoder's setup dialog (0 I2C, 1 RS232, 2 SPI); its Ok writes the settings. Nothing
// for an unknown kind. True when confirmed.
bool RunDecoderSetupDialog(QWidget* parent, CLADoc& doc, int kind);
// Modal; on Ok the decoders are switched and their rows added or removed.
bool RunPluginManagerDialog(QWidget* parent, CLADoc& doc);
