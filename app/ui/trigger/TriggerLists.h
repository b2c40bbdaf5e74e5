// SPDX-License-Identifier: GPL-3.0-or-later
// The lists the trigger pages share: signals in display order, buses by id, texts by id.
#pragma once

#include <cstdint>
#include <string>

class QComboBox;
class SignalTable;
namespace shell {
class LanguageTable;
}

namespace ui {

// The 34 user names in display order, with `signal` selected.
void FillTriggerSignals(QComboBox* list, const SignalTable& table, int signal);
int ChosenTriggerSignal(const QComboBox* list);
// The live buses in list order, with the bus of that id selected (the first when not found).
void FillTriggerBuses(QComboBox* list, const SignalTable& table, int32_t busId);
// The chosen bus's id; 0 when the list is empty.
int32_t ChosenTriggerBus(const QComboBox* list, const SignalTable& table);
// `count` texts from the table, ids first … first + count − 1.
void FillTextList(QComboBox* list, const shell::LanguageTable& language, int firstId, int count,
                  int selected);
// Values as the pages show them: bus values in hexadecimal with "h", durations in decimal.
std::string ValueText(uint64_t value);
std::string DurationText(int32_t value);

}  // namespace ui
