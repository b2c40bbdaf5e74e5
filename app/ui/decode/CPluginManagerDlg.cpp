// SPDX-License-Identifier: GPL-3.0-or-later
// The Plug-in Manager and the dispatch to the decoders' setup dialogs.
#include "ui/decode/CPluginManagerDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "decode/PluginChoices.h"
#include "document/CLADoc.h"
#include "language/LanguageTable.h"
#include "sigrok/SigrokLibrary.h"
#include "sigrok/SigrokRows.h"
#include "ui/decode/CI2CSetupDlg.h"
#include "ui/decode/CRS232SetupDlg.h"
#include "ui/decode/CSPISetupDlg.h"
#include "ui/decode/CSigrokSetupDlg.h"
#include "ui/decode/DialogButtons.h"
#include "ui/language/DialogText.h"

namespace {
// Switches the three fixed decoders and the sigrok decoders on and off and opens their settings.
// Sigrok changes are made on stacks_, a copy of the document's stacks: SigrokToggled and Edit
// change it, mostly through SetUpSigrok, SyncSigrokChecks redraws the check boxes from it, and
// Confirm stores it under the document's edit mutex. The ticks of the fixed decoders are read only
// in Confirm, while their setup dialogs work on the document itself. RunPluginManagerDialog
// therefore has the capture decoded after the dialog closes, whether it was confirmed or not.
constexpr int kTitleId = 317;
constexpr int kEditId = 1881;
const char* const kDecoderLines[kDecoderKinds] = {"I2C", "RS232", "SPI"};
constexpr int kTextSigrokList = 30801;
constexpr int kTextNeedsBelow = 30807;
constexpr int kTextColumns[] = {30809, 30810, 30811};
const char* const kLogicInput = "logic";

// Where decoder `id` sits in the stacks: (stack, layer), or (-1, -1).
std::pair<int, int> FindLayer(const std::vector<SigrokStack>& stacks, const std::string& id) {
    // The first match wins, so a decoder is treated as sitting in one place at most. With the
    // stacks "a / b" and "c", the id b gives (0, 1).
    for (std::size_t s = 0; s < stacks.size(); ++s)
        for (std::size_t l = 0; l < stacks[s].layers.size(); ++l)
            if (stacks[s].layers[l].decoder == id) return {static_cast<int>(s), static_cast<int>(l)};
    return {-1, -1};
}

// Names a stack from the bottom layer up: "a / b" is b stacked on a.
std::string StackLabel(const SigrokStack& stack) {
    std::string label;
    for (const auto& layer : stack.layers) label += (label.empty() ? "" : " / ") + layer.decoder;
    return label;
}

}  // namespace

CPluginManagerDlg::CPluginManagerDlg(CLADoc& doc, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      list_(new QListWidget(this)),
      edit_(new QPushButton(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)),
      sigrok_(new QTreeWidget(this)),
      reason_(new QLabel(this)),
      stacks_(doc.decoders.sigrok) {
    const shell::LanguageTable& language = doc.Language();
    ui::ApplyDialogTexts(language, *this, kTitleId, ok_, cancel_);
    edit_->setText(ui::ControlText(language, kEditId, "Edit"));
    // The row of an item is its decoder kind; Edit and Confirm rely on this order.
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
    // The library (and Python) start here, on the first opening, not with the program.
    SigrokLibrary& library = SigrokLibrary::Instance();
    decoders_ = library.Decoders();
    layout->addWidget(new QLabel(QString::fromStdString(language.TextOrEnglish(kTextSigrokList)), this));
    sigrok_->setColumnCount(3);
    QStringList headers;
    for (int id : kTextColumns) headers << QString::fromStdString(language.TextOrEnglish(id));
    sigrok_->setHeaderLabels(headers);
    sigrok_->setRootIsDecorated(false);
    for (const auto& d : decoders_) {
        // Column 0 holds the decoder id, which the other methods read back to find the decoder, so
        // it must stay the plain id.
        auto* item =
            new QTreeWidgetItem(sigrok_, {QString::fromStdString(d.id), QString::fromStdString(d.longName),
                                          QString::fromStdString(d.description)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    sigrok_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    reason_->setWordWrap(true);
    reason_->setText(QString::fromStdString(library.Reason()));
    // With no decoders to offer, the library's reason takes the place of the list.
    reason_->setVisible(decoders_.empty());
    sigrok_->setVisible(!decoders_.empty());
    layout->addWidget(sigrok_, 3);
    layout->addWidget(reason_);
    SyncSigrokChecks();
    connect(sigrok_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { SigrokToggled(item); });
    // Edit acts on the list last clicked.
    connect(sigrok_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Clearing the other list emits its own selection signal, now with nothing selected; the
        // emptiness test keeps that from clearing this list in turn.
        if (!sigrok_->selectedItems().isEmpty()) list_->clearSelection();
    });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!list_->selectedItems().isEmpty()) sigrok_->clearSelection();
    });
    layout->addLayout(ui::OkCancelRow(this, ok_, cancel_));
    // Qt can press an auto-default button in a dialog on Enter, which here would open a setup
    // dialog.
    edit_->setAutoDefault(false);
    connect(edit_, &QPushButton::clicked, this, &CPluginManagerDlg::Edit);
    connect(ok_, &QPushButton::clicked, this, &CPluginManagerDlg::Confirm);
    resize(decoders_.empty() ? 420 : 760, decoders_.empty() ? 260 : 560);
}

// Makes each check box match stacks_. setCheckState emits itemChanged, so syncing_ tells
// SigrokToggled to ignore these changes; without it each one would call back into this method.
void CPluginManagerDlg::SyncSigrokChecks() {
    syncing_ = true;
    for (int i = 0; i < sigrok_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = sigrok_->topLevelItem(i);
        const bool on = FindLayer(stacks_, item->text(0).toStdString()).first >= 0;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    syncing_ = false;
}

// Runs the settings dialog for one decoder and on Ok changes stacks_ in one of three ways: it
// replaces the existing layer, starts a new stack for a decoder that reads signals, or puts the
// decoder on top of a chosen stack. A stack of -1 means the decoder is in no stack yet. Each
// return of false leaves stacks_ untouched.
bool CPluginManagerDlg::SetUpSigrok(const SigrokDecoderInfo& info, int stack, int at) {
    const bool readsSignals =
        std::find(info.inputs.begin(), info.inputs.end(), kLogicInput) != info.inputs.end();
    std::vector<int> below;  // stacks whose top decoder puts out what this one reads
    // Runs parallel to below: labels[i] names the stack below[i], so the dialog's StackChoice can
    // be used as an index into below.
    std::vector<std::string> labels;
    // A decoder already in a stack keeps its place; only a new one that reads another's output
    // needs a stack to sit on.
    if (!readsSignals && stack < 0) {
        for (std::size_t s = 0; s < stacks_.size(); ++s) {
            // Only the top layer matters, since the new one is appended after it. back() needs at
            // least one layer, which is why SigrokToggled removes a stack that has become empty. A
            // stack whose top decoder is not in decoders_ is passed over.
            const auto top = std::find_if(decoders_.begin(), decoders_.end(), [&](const auto& d) {
                return d.id == stacks_[s].layers.back().decoder;
            });
            if (top != decoders_.end() && info.Takes(*top)) {
                below.push_back(static_cast<int>(s));
                labels.push_back(StackLabel(stacks_[s]));
            }
        }
        if (below.empty()) {
            std::string inputs;
            for (const auto& in : info.inputs) inputs += (inputs.empty() ? "" : ", ") + in;
            QString text = QString::fromStdString(doc_.Language().TextOrEnglish(kTextNeedsBelow));
            // Both texts go into one arg call, so a percent sign in the first cannot be taken as a
            // place marker for the second.
            ui::ShowDialogMessage(this,
                                  text.arg(QString::fromStdString(info.id), QString::fromStdString(inputs)));
            return false;
        }
    }
    // An existing layer opens with its present settings, a new one with just the decoder id.
    const SigrokLayer current =
        stack >= 0 ? stacks_[static_cast<std::size_t>(stack)].layers[static_cast<std::size_t>(at)]
                   : SigrokLayer{info.id, {}};
    CSigrokSetupDlg dialog(doc_.Language(), info, current, labels, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (stack >= 0)
        stacks_[static_cast<std::size_t>(stack)].layers[static_cast<std::size_t>(at)] = dialog.Layer();
    else if (readsSignals)
        stacks_.push_back(SigrokStack{{dialog.Layer()}});
    else
        stacks_[static_cast<std::size_t>(below[static_cast<std::size_t>(dialog.StackChoice())])]
            .layers.push_back(dialog.Layer());
    return true;
}

// Ticking a decoder that is in no stack opens its settings; unticking one that is in a stack
// removes it. The other cases change nothing but the redraw.
void CPluginManagerDlg::SigrokToggled(QTreeWidgetItem* item) {
    if (syncing_) return;
    const std::string id = item->text(0).toStdString();
    const auto [stack, at] = FindLayer(stacks_, id);
    if (item->checkState(0) == Qt::Checked && stack < 0) {
        const auto info =
            std::find_if(decoders_.begin(), decoders_.end(), [&](const auto& d) { return d.id == id; });
        if (info != decoders_.end()) SetUpSigrok(*info, -1, -1);
    } else if (item->checkState(0) != Qt::Checked && stack >= 0) {
        // Off with the decoders stacked on it; the bottom one takes its stack along.
        auto& layers = stacks_[static_cast<std::size_t>(stack)].layers;
        // With the layers a, b and c, unticking b (at = 1) leaves a; unticking a (at = 0) leaves
        // no layer, so the stack itself goes. The reference layers must not be used after that
        // erase.
        layers.erase(layers.begin() + at, layers.end());
        if (layers.empty()) stacks_.erase(stacks_.begin() + stack);
    }
    // Unticks the decoders removed along with this one, and takes back the tick of a decoder whose
    // settings were cancelled or that found no stack to sit on.
    SyncSigrokChecks();
}

void CPluginManagerDlg::Edit() {
    // An item stays current after its selection is cleared, so isSelected is what tells that the
    // sigrok list was the one last used.
    if (QTreeWidgetItem* item = sigrok_->currentItem(); item && item->isSelected()) {
        const std::string id = item->text(0).toStdString();
        const auto info =
            std::find_if(decoders_.begin(), decoders_.end(), [&](const auto& d) { return d.id == id; });
        const auto [stack, at] = FindLayer(stacks_, id);
        // For a decoder in no stack FindLayer gives (-1, -1), so Edit sets it up as a new one and
        // the sync below ticks it.
        if (info != decoders_.end()) SetUpSigrok(*info, stack, at);
        SyncSigrokChecks();
        return;
    }
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    RunDecoderSetupDialog(this, doc_, list_->row(selected.front()));
}

void CPluginManagerDlg::Confirm() {
    std::array<bool, kDecoderKinds> checked{};
    for (int kind = 0; kind < kDecoderKinds; ++kind)
        checked[kind] = list_->item(kind)->checkState() == Qt::Checked;
    {
        // Decoders and rows change together under this lock, which is released before the widgets
        // are touched and the dialog closes.
        std::lock_guard lock(doc_.editMutex);
        ApplyPluginChoices(doc_.decoders, doc_.rows, checked);
        // With unchanged stacks the sigrok rows are not set up again.
        if (doc_.decoders.sigrok != stacks_) {
            doc_.decoders.sigrok = stacks_;
            SetUpSigrokRows(doc_.decoders.sigrok, doc_.rows, doc_.decoded);
        }
    }
    for (int kind = 0; kind < kDecoderKinds; ++kind)
        list_->item(kind)->setCheckState(checked[kind] ? Qt::Checked : Qt::Unchecked);
    accept();
}

bool RunDecoderSetupDialog(QWidget* parent, CLADoc& doc, int kind) {
    if (kind < 0 || kind >= kDecoderKinds) return false;
    {
        // The dialogs fill their signal lists from signalTable in their constructors, so the buses
        // have to be rebuilt first. The lock ends with this block and is not held while the dialog
        // is open.
        std::lock_guard lock(doc.editMutex);
        doc.signalTable.RebuildSingleSignalBuses();
    }
    if (kind == kDecoderI2C) return CI2CSetupDlg(doc, parent).exec() == QDialog::Accepted;
    if (kind == kDecoderRS232) return CRS232SetupDlg(doc, parent).exec() == QDialog::Accepted;
    return CSPISetupDlg(doc, parent).exec() == QDialog::Accepted;
}

bool RunPluginManagerDialog(QWidget* parent, CLADoc& doc) {
    CPluginManagerDlg dialog(doc, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A decoder's settings take effect on its own dialog's Ok, also when the manager is then
    // cancelled: the rows shown are decoded for whatever changed.
    doc.DecodeShownCapture();
    return accepted;
}
