// SPDX-License-Identifier: GPL-3.0-or-later
// The Plug-in Manager: the three decoders with a check box each, Edit for the selected
// decoder's setup, Ok switching the decoders on and off. Below them the sigrok decoders the
// library offers (or why it offers none), each with a check box: switching one on opens its
// generated settings (and, for a decoder that reads another's output, the stack to put it
// on); Ok stores the stacks and sets their rows up.
#pragma once

#include <QDialog>
#include <vector>

#include "decode/SigrokStack.h"
#include "sigrok/SigrokDecoderInfo.h"

class CLADoc;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CPluginManagerDlg : public QDialog {
    Q_OBJECT

  public:
    CPluginManagerDlg(CLADoc& doc, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    QPushButton* EditButton() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QTreeWidget* SigrokList() const { return sigrok_; }
    QLabel* SigrokReason() const { return reason_; }
    // The stacks as they stand in the dialog (stored by Ok).
    const std::vector<SigrokStack>& Stacks() const { return stacks_; }

  private:
    void Edit();
    void Confirm();
    void SigrokToggled(QTreeWidgetItem* item);
    // Opens the settings of decoder `info` (the layer `at` of stack `stack`, or a new one);
    // false when cancelled or when it has nothing to be stacked on.
    bool SetUpSigrok(const SigrokDecoderInfo& info, int stack, int at);
    void SyncSigrokChecks();

    CLADoc& doc_;
    QListWidget* list_;
    QPushButton* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QTreeWidget* sigrok_;
    QLabel* reason_;
    std::vector<SigrokDecoderInfo> decoders_;
    std::vector<SigrokStack> stacks_;
    bool syncing_ = false;
};

// The decoder's setup dialog (0 I2C, 1 RS232, 2 SPI); its Ok writes the settings. Nothing
// for an unknown kind. True when confirmed.
bool RunDecoderSetupDialog(QWidget* parent, CLADoc& doc, int kind);
// Modal; on Ok the decoders are switched and their rows added or removed.
bool RunPluginManagerDialog(QWidget* parent, CLADoc& doc);
