// The Plug-in Manager and the dispatch to the decoders' setup dialogs.
#include "ui/decode/CPluginManagerDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <mutex>

#include "decode/PluginChoices.h"
#include "document/CLADoc.h"
#include "ui/decode/CI2CSetupDlg.h"
#include "ui/decode/CRS232SetupDlg.h"
#include "ui/decode/CSPISetupDlg.h"
#include "ui/decode/DialogButtons.h"
#include "ui/language/DialogText.h"

namespace {
constexpr int kTitleId = 317;
constexpr int kEditId = 1881;
const char* const kDecoderLines[kDecoderKinds] = {"I2C", "RS232", "SPI"};
}  // namespace

CPluginManagerDlg::CPluginManagerDlg(CLADoc& doc, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      list_(new QListWidget(this)),
      edit_(new QPushButton(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    const shell::LanguageTable& language = doc.Language();
    ui::ApplyDialogTexts(language, *this, kTitleId, ok_, cancel_);
    edit_->setText(ui::ControlText(language, kEditId, "Edit"));
    for (int kind = 0; kind < kDecoderKinds; ++kind) {
        auto* item = new QListWidgetItem(kDecoderLines[kind], list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(doc_.IsDecoderEnabled(kind) ? Qt::Checked : Qt::Unchecked);
    }
    auto* side = new QVBoxLayout;
    side->addWidget(edit_);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(ui::OkCancelRow(this, ok_, cancel_));
    edit_->setAutoDefault(false);
    connect(edit_, &QPushButton::clicked, this, &CPluginManagerDlg::Edit);
    connect(ok_, &QPushButton::clicked, this, &CPluginManagerDlg::Confirm);
    resize(300, 180);
}

void CPluginManagerDlg::Edit() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    RunDecoderSetupDialog(this, doc_, list_->row(selected.front()));
}

void CPluginManagerDlg::Confirm() {
    std::array<bool, kDecoderKinds> checked{};
    for (int kind = 0; kind < kDecoderKinds; ++kind)
        checked[kind] = list_->item(kind)->checkState() == Qt::Checked;
    {
        std::lock_guard lock(doc_.editMutex);
        ApplyPluginChoices(doc_.decoders, doc_.rows, checked);
    }
    for (int kind = 0; kind < kDecoderKinds; ++kind)
        list_->item(kind)->setCheckState(checked[kind] ? Qt::Checked : Qt::Unchecked);
    accept();
}

bool RunDecoderSetupDialog(QWidget* parent, CLADoc& doc, int kind) {
    if (kind < 0 || kind >= kDecoderKinds) return false;
    {
        std::lock_guard lock(doc.editMutex);
        doc.signalTable.RebuildSingleSignalBuses();
    }
    if (kind == kDecoderI2C) return CI2CSetupDlg(doc, parent).exec() == QDialog::Accepted;
    if (kind == kDecoderRS232) return CRS232SetupDlg(doc, parent).exec() == QDialog::Accepted;
    return CSPISetupDlg(doc, parent).exec() == QDialog::Accepted;
}

bool RunPluginManagerDialog(QWidget* parent, CLADoc& doc) {
    CPluginManagerDlg dialog(doc, parent);
    return dialog.exec() == QDialog::Accepted;
}
