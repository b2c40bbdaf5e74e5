// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger setup dialog.
#include "ui/trigger/CTriggerSetupDlg.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>

#include "document/CLADoc.h"
#include "language/LanguageTable.h"
#include "trigger/TriggerDialogRules.h"
#include "ui/language/DialogText.h"
#include "ui/trigger/CTrigPageAdvance.h"
#include "ui/trigger/CTrigPageBus.h"
#include "ui/trigger/CTrigPageEdge.h"

namespace {
constexpr char kValueNotANumber[] =
    "Please enter a number: decimal digits, binary digits ending in b, or hexadecimal digits ending in h.";
constexpr int kTitleId = 307;
constexpr int kTickMs = 50;
constexpr int kTypeRole = Qt::UserRole;
constexpr int kTreeMinWidth = 180;
constexpr int kTextFindTitle = 30401;

// The session's trigger state as the pages load it.
TriggerPageValues<TriggerSetting> LoadValues(const HardwareSession& session, int& type) {
    // One set of values feeds every page. The advanced page takes both units' records, while the
    // edge and bus pages share the single fields filled below from unit A.
    TriggerPageValues<TriggerSetting> v;
    const TriggerSetup s = session.Trigger();
    v.advanced[kTriggerUnitA] = s.triggerA;
    v.advanced[kTriggerUnitB] = s.triggerB;
    for (int u = 0; u < kTriggerUnits; ++u) {
        TriggerUnitSelection& sel = v.advancedSelection[u];
        sel.dataBusId = s.dataBusId[u];
        sel.relativeBusId = s.relativeBusId[u];
        sel.durationUnit = s.durationUnit[u];
        sel.durationLimitMax = s.durationLimitMax[u];
        sel.durationLimitMin = s.durationLimitMin[u];
    }
    v.combination = s.combination;
    v.preTriggerPercent = session.preTriggerPercent;
    type = s.triggerType;
    const TriggerSetting& a = s.triggerA;
    v.edgeSignal = a.edgeSignal;
    v.edgeType = a.edgeType;
    v.busId = s.dataBusId[kTriggerUnitA];
    // The simple bus pages have one value and one duration, so unit A's upper data value and upper
    // duration limit stand for them.
    v.value = a.dataMax;
    v.duration = s.durationLimitMax[kTriggerUnitA];
    v.durationUnit = s.durationUnit[kTriggerUnitA];
    return v;
}
}  // namespace

CTriggerSetupDlg::CTriggerSetupDlg(CLADoc& doc, QWidget* parent, Purpose purpose)
    : QDialog(parent),
      doc_(doc),
      tree_(new QTreeWidget(this)),
      pages_(new QStackedWidget(this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      label_(new QLabel(this)),
      ok_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
    const shell::LanguageTable& language = doc.Language();
    ui::ApplyDialogTexts(language, *this, kTitleId, ok_, cancel_);
    labelText_ = ui::ControlText(language, kTextPreTrigger, "Pre-Trigger:");
    purpose_ = purpose;
    if (purpose_ == Purpose::kFind)
        setWindowTitle(QString::fromStdString(language.TextOrEnglish(kTextFindTitle)));
    loaded_ = LoadValues(doc_.hardware, type_);
    // The type indexes the item array and selects the page, so an out-of-range stored type is
    // brought to the nearest valid one before either use.
    type_ = std::clamp(type_, 0, kTriggerTypeCount - 1);

    tree_->setHeaderHidden(true);
    tree_->setStyleSheet("QTreeWidget { background: black; color: rgb(0, 255, 0); }");
    auto* root = new QTreeWidgetItem(tree_, {ui::TableText(language, kTextTriggerTree)});
    // A role of -1 marks an item that stands for no trigger type; OnItemSelected moves on from
    // such an item to its first child.
    root->setData(0, kTypeRole, -1);
    for (int g = 0; g < 3; ++g) {
        groupItems_[g] = new QTreeWidgetItem(root, {ui::TableText(language, kTextTriggerGroupBase + g)});
        groupItems_[g]->setData(0, kTypeRole, g == 2 ? kTriggerAdvance : -1);
    }
    for (int t = 0; t < kTriggerAdvance; ++t) {
        typeItems_[t] = new QTreeWidgetItem(groupItems_[TriggerTypeGroup(t)],
                                            {ui::TableText(language, kTextTriggerTypeBase + t)});
        typeItems_[t]->setData(0, kTypeRole, t);
    }
    // The third group has no type item of its own: its group item carries the advanced type, so it
    // is entered here as well and SelectType finds it like the others.
    typeItems_[kTriggerAdvance] = groupItems_[2];
    tree_->expandAll();
    // Every type's text whole, also when a wide page takes the room.
    const QAbstractItemView* view = tree_;
    // The hint is asked through the base class because QTreeView makes its override protected. The
    // tree is expanded beforehand so that the nested rows count in the width.
    tree_->setMinimumWidth(std::max(kTreeMinWidth, view->sizeHintForColumn(0) + 2 * tree_->frameWidth()));

    const SignalTable& table = doc_.signalTable;
    // Pages must be added in type order, because OnItemSelected uses the type as the stack index:
    // edge pages take 0 to 2, bus pages 3 to 5 and the advanced page 6.
    for (int t = 0; t < 3; ++t) {
        edgePages_[t] = new CTrigPageEdge(t, language, table, loaded_.edgeSignal, pages_);
        pages_->addWidget(edgePages_[t]);
    }
    const TriggerBusPageValues busValues{loaded_.busId,        loaded_.value,      loaded_.duration,
                                         loaded_.durationUnit, loaded_.edgeSignal, loaded_.edgeType};
    for (int t = kTriggerData; t <= kTriggerDataAndEdge; ++t) {
        busPages_[t - kTriggerData] = new CTrigPageBus(t, language, table, busValues, pages_);
        pages_->addWidget(busPages_[t - kTriggerData]);
    }
    advance_ = new CTrigPageAdvance(language, table, pages_);
    advance_->Load(loaded_);
    pages_->addWidget(advance_);

    slider_->setRange(kPreTriggerMin, kPreTriggerMax);
    slider_->setValue(std::clamp<int>(loaded_.preTriggerPercent, kPreTriggerMin, kPreTriggerMax));
    // The shown percent is taken from the slider after clamping, so the first tick finds no
    // difference and leaves the label alone.
    shownPercent_ = slider_->value();
    label_->setText(QString::fromStdString(PreTriggerLabel(labelText_.toStdString(), shownPercent_)));

    auto* top = new QHBoxLayout;
    top->addWidget(tree_);
    top->addWidget(pages_, 1);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(label_);
    sliderRow->addWidget(slider_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(sliderRow);
    layout->addLayout(buttons);

    // This connection has to be in place before SelectType below, since the page is switched only
    // by the selection signal. Otherwise the tree would mark the loaded type while the stack still
    // showed its first page.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CTriggerSetupDlg::OnItemSelected);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CTriggerSetupDlg::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(&tick_, &QTimer::timeout, this, &CTriggerSetupDlg::OnTick);
    tick_.start(kTickMs);
    SelectType(type_);
    if (purpose_ == Purpose::kFind) {
        // A capture already taken has its trigger position: nothing to set for the search.
        label_->hide();
        slider_->hide();
    }
}

void CTriggerSetupDlg::SelectType(int type) {
    if (type < 0 || type >= kTriggerTypeCount) return;
    // Only the tree is changed here; its selection signal runs OnItemSelected, which sets type_
    // and the visible page, so a call from code and a click take the same path.
    tree_->setCurrentItem(typeItems_[type]);
}

void CTriggerSetupDlg::OnItemSelected() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    const int type = item->data(0, kTypeRole).toInt();
    if (type < 0 && item->childCount() > 0) {
        // Changing the current item raises the selection signal again, so this method runs anew
        // for the child. Choosing the root therefore steps to the first group and then to that
        // group's first type.
        tree_->setCurrentItem(item->child(0));
        return;
    }
    if (type < 0 || type >= kTriggerTypeCount) return;
    type_ = type;
    pages_->setCurrentIndex(type);
}

void CTriggerSetupDlg::OnTick() {
    // The slider is polled on the timer instead of through its signal, so the label follows within
    // about 50 ms and is rebuilt only when the percent differs.
    if (slider_->value() == shownPercent_) return;
    shownPercent_ = slider_->value();
    label_->setText(QString::fromStdString(PreTriggerLabel(labelText_.toStdString(), shownPercent_)));
}

// Reads only the page of the chosen type, so unreadable text left on another page does not hold up
// Ok. The check comes before any value is copied, and a refusal leaves both the document and
// found_ as they were.
void CTriggerSetupDlg::Confirm() {
    // A value that is no number is said, not taken as 0; the dialog stays open on it.
    QLineEdit* unread = type_ <= kTriggerAnyEdge       ? nullptr
                        : type_ <= kTriggerDataAndEdge ? busPages_[type_ - kTriggerData]->UnreadField()
                                                       : advance_->UnreadField();
    if (unread) {
        ui::ShowDialogMessage(this, kValueNotANumber);
        unread->setFocus();
        return;
    }
    // Starting from the loaded values keeps whatever the chosen page does not hold. An edge page,
    // for example, replaces only the signal, and the bus, value and duration stay as loaded.
    TriggerPageValues<TriggerSetting> page = loaded_;
    if (type_ <= kTriggerAnyEdge) {
        page.edgeSignal = edgePages_[type_]->Signal();
    } else if (type_ <= kTriggerDataAndEdge) {
        // The bus pages are stored from index 0, so type 4 reads busPages_[1]. Values() fills all
        // six fields, which are copied one by one into the common record.
        const TriggerBusPageValues v = busPages_[type_ - kTriggerData]->Values();
        page.busId = v.busId;
        page.value = v.value;
        page.duration = v.duration;
        page.durationUnit = v.durationUnit;
        page.edgeSignal = v.edgeSignal;
        page.edgeType = v.edgeType;
    } else {
        advance_->Store(page);
    }
    // When searching, the slider is hidden but still holds the loaded percent, clamped to its
    // range, so that is what found_ receives.
    page.preTriggerPercent = slider_->value();
    if (purpose_ == Purpose::kFind) {
        found_ = page;
        accept();
        return;
    }
    // The document is written before accept() ends the dialog, so when exec() returns Accepted in
    // RunTriggerSetupDialog the new trigger is already in place.
    doc_.ConfirmTriggerType(type_, page);
    accept();
}

bool RunTriggerSetupDialog(QWidget* parent, CLADoc& doc) {
    CTriggerSetupDlg dialog(doc, parent);
    return dialog.exec() == QDialog::Accepted;
}
