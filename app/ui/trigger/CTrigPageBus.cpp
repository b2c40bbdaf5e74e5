// SPDX-License-Identifier: GPL-3.0-or-later
// The bus trigger pages.
#include "ui/trigger/CTrigPageBus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>

#include "base/SignalTable.h"
#include "trigger/TriggerModel.h"
#include "ui/language/DialogText.h"
#include "ui/trigger/CTrigPicture.h"
#include "ui/trigger/TriggerLists.h"

namespace {
constexpr int kTargetBusId = 1701;
constexpr int kContinueId = 1704;
constexpr int kTargetSignalId = 1601;
constexpr int kOccurId = 1604;
}  // namespace

// The bus, the value and the picture are on each page; `type` decides whether the duration or the
// edge fields join them. UnreadField and Values tell from the pointers which fields the page has,
// not from the type.
CTrigPageBus::CTrigPageBus(int type, const shell::LanguageTable& language, const SignalTable& table,
                           const TriggerBusPageValues& values, QWidget* parent)
    : QWidget(parent),
      table_(table),
      bus_(new QComboBox(this)),
      value_(new QLineEdit(this)),
      picture_(new CTrigPicture(type, this)) {
    auto* form = new QFormLayout(this);
    ui::FillTriggerBuses(bus_, table, values.busId);
    value_->setText(QString::fromStdString(ui::ValueText(values.value)));
    form->addRow(ui::ControlText(language, kTargetBusId, "Target Bus:"), bus_);
    form->addRow("=", value_);
    if (type == kTriggerDataDelay) {
        duration_ = new QLineEdit(QString::fromStdString(ui::DurationText(values.duration)), this);
        unit_ = new QComboBox(this);
        unit_->addItems({"samples", "ns"});
        // The index is the stored unit, 0 for samples and 1 for ns; a value outside is moved to
        // the nearer end, so 5 becomes 1.
        unit_->setCurrentIndex(std::clamp(values.durationUnit, 0, 1));
        form->addRow(ui::ControlText(language, kContinueId, "continue"), duration_);
        // The empty label keeps the unit list in the field column, under the duration.
        form->addRow(QString(), unit_);
    }
    if (type == kTriggerDataAndEdge) {
        signal_ = new QComboBox(this);
        edge_ = new QComboBox(this);
        ui::FillTriggerSignals(signal_, table, values.edgeSignal);
        edge_->addItems({"Rising edge", "Falling edge", "Rising or falling edge"});
        // Unlike the unit, an edge type out of range goes to the first entry and not to the
        // nearest: 7 gives 0, the rising edge.
        edge_->setCurrentIndex(values.edgeType >= 0 && values.edgeType <= 2 ? values.edgeType : 0);
        form->addRow(ui::ControlText(language, kTargetSignalId, "Target Signal:"), signal_);
        form->addRow(ui::ControlText(language, kOccurId, "occur"), edge_);
        // The picture is set by hand once, because the index was chosen before the connection
        // below exists; later choices reach it through the signal.
        picture_->SetEdge(edge_->currentIndex());
        connect(edge_, &QComboBox::currentIndexChanged, picture_, &CTrigPicture::SetEdge);
    }
    form->addRow(picture_);
}

// The value is looked at before the duration, and the duration only on a page that has one.
QLineEdit* CTrigPageBus::UnreadField() const {
    if (!ReadValueText(value_->text().toStdString())) return value_;
    if (duration_ && !ReadValueText(duration_->text().toStdString())) return duration_;
    return nullptr;
}

// Starts from a fresh value set: what the page has no field for keeps that type's defaults, not
// what was passed to the constructor. Unreadable text is not reported here, so UnreadField comes
// first.
TriggerBusPageValues CTrigPageBus::Values() const {
    TriggerBusPageValues v;
    v.busId = ui::ChosenTriggerBus(bus_, table_);
    v.value = ParseValueText(value_->text().toStdString());
    // Only the low 32 bits are kept, read as a signed number: a parsed 4294967295 becomes -1.
    if (duration_) v.duration = static_cast<int32_t>(ParseValueText(duration_->text().toStdString()));
    if (unit_) v.durationUnit = unit_->currentIndex();
    if (signal_) v.edgeSignal = ui::ChosenTriggerSignal(signal_);
    if (edge_) v.edgeType = edge_->currentIndex();
    return v;
}
