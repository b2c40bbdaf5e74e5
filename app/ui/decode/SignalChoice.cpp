// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder dialogs' signal lists and format lists.
#include "ui/decode/SignalChoice.h"

#include <QComboBox>
#include <QVariant>
#include <algorithm>

#include "base/SignalTable.h"

namespace ui {

// Fills the decoder dialogs' combo boxes and reads the choice back. Each signal entry carries its
// signal index as item data, so ChosenSignal can return it without searching by name. An extra
// entry added for a decoding row has no counterpart in singleSignalBuses, and its data is the only
// link to its signal.
void FillSignalList(QComboBox* list, const SignalTable& table, int signal, bool decoding) {
    list->clear();
    bool offered = false;
    for (const auto& [name, index] : table.singleSignalBuses) {
        list->addItem(QString::fromStdString(name), index);
        offered = offered || index == signal;
    }
    if (decoding && !offered && signal >= 0 && signal < kSignalCount) {
        list->addItem(QString::fromStdString(table.GetSignalName(signal)), signal);
        list->setCurrentIndex(list->count() - 1);
        return;
    }
    if (list->count() == 0) return;
    list->setCurrentIndex(std::clamp(table.FindSingleSignalPosition(signal), 0, list->count() - 1));
}

int ChosenSignal(const QComboBox* list, const SignalTable& table) {
    const int position = list->currentIndex();
    if (position < 0) return -1;
    const QVariant signal = list->itemData(position);
    // An entry without data is resolved by its position in singleSignalBuses instead, which
    // presumes the list follows that order.
    if (signal.isValid()) return signal.toInt();
    if (position >= static_cast<int>(table.singleSignalBuses.size())) return -1;
    return table.singleSignalBuses[position].second;
}

void FillFormatList(QComboBox* list, int format) {
    list->clear();
    list->addItems({"Binary", "Decimal", "Hex"});
    // An out-of-range format selects the nearest valid entry, so -1 shows "Binary".
    list->setCurrentIndex(std::clamp(format, 0, kFormatCount - 1));
}

}  // namespace ui
