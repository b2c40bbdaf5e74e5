// SPDX-License-Identifier: GPL-3.0-or-later
// The lists the trigger pages share.
#include "ui/trigger/TriggerLists.h"

#include <QComboBox>
#include <algorithm>

#include "base/SignalTable.h"
#include "language/LanguageTable.h"

namespace ui {

// Rows are added by display position, not by signal number; ChosenTriggerSignal relies on this
// order to map a row back.
void FillTriggerSignals(QComboBox* list, const SignalTable& table, int signal) {
    list->clear();
    for (int p = 0; p < kSignalCount; ++p)
        list->addItem(QString::fromStdString(table.GetSignalName(DisplayToSignal(p))));
    // The inner clamp keeps the lookup within the known signals, so 40 is treated as 33 and -1 as
    // 0; the outer one keeps the resulting row within the list.
    list->setCurrentIndex(
        std::clamp(SignalToDisplay(std::clamp(signal, 0, kSignalCount - 1)), 0, kSignalCount - 1));
}

int ChosenTriggerSignal(const QComboBox* list) {
    return DisplayToSignal(std::clamp(list->currentIndex(), 0, kSignalCount - 1));
}

void FillTriggerBuses(QComboBox* list, const SignalTable& table, int32_t busId) {
    list->clear();
    for (const BusEntry& bus : table.buses) list->addItem(QString::fromStdString(bus.name));
    // With no buses the list stays without a selection, index -1, which ChosenTriggerBus reports
    // as id 0.
    if (list->count() == 0) return;
    list->setCurrentIndex(std::max(0, table.FindBusIndex(busId)));
}

int32_t ChosenTriggerBus(const QComboBox* list, const SignalTable& table) {
    const int position = list->currentIndex();
    // The row is looked up in the table as it is now, so a row past the end of a table that has
    // since shrunk gives 0.
    if (position < 0 || position >= static_cast<int>(table.buses.size())) return 0;
    return table.buses[position].id;
}

void FillTextList(QComboBox* list, const shell::LanguageTable& language, int firstId, int count,
                  int selected) {
    list->clear();
    for (int i = 0; i < count; ++i) list->addItem(QString::fromStdString(language.GetText(firstId + i)));
    // A selection outside the list goes to the nearest end: 7 of 5 texts selects row 4.
    list->setCurrentIndex(std::clamp(selected, 0, count - 1));
}

std::string ValueText(uint64_t value) {
    return FormatBusValue(value, kFormatHex);
}

std::string DurationText(int32_t value) {
    return std::to_string(value);
}

}  // namespace ui
