// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder dialogs' signal lists (one entry per one-signal bus, under its name) and
// format lists.
#pragma once

class QComboBox;
class SignalTable;

namespace ui {

// Fills the list from singleSignalBuses and selects the stored signal (the first entry when
// that signal is not offered). While the decoder's row decodes a signal no one-signal bus
// offers (after a new or loaded project every decoder reads ACLK), that signal is added
// under its own name and selected, so the dialog names the signal the row shows.
void FillSignalList(QComboBox* list, const SignalTable& table, int signal, bool decoding = false);
// The chosen entry's signal index, or -1 when nothing is selected.
int ChosenSignal(const QComboBox* list, const SignalTable& table);
// "Binary", "Decimal", "Hex" at positions 0, 1, 2, with `format` selected.
void FillFormatList(QComboBox* list, int format);

}  // namespace ui
