// The decoder dialogs' signal lists (one entry per one-signal bus, under its name) and
// format lists.
#pragma once

class QComboBox;
class SignalTable;

namespace ui {

// Fills the list from singleSignalBuses and selects the stored signal (the first entry when
// that signal is not offered).
void FillSignalList(QComboBox* list, const SignalTable& table, int signal);
// The chosen entry's signal index, or -1 when nothing is selected.
int ChosenSignal(const QComboBox* list, const SignalTable& table);
// "Binary", "Decimal", "Hex" at positions 0, 1, 2, with `format` selected.
void FillFormatList(QComboBox* list, int format);

}  // namespace ui
