// SPDX-License-Identifier: GPL-3.0-or-later
// The menu commands that open the dialogs, wired to the main frame's entries, and the
// measurement bar's context menu.
#pragma once

class CLADoc;
class FrameHost;
class QListWidget;

// Wires Setup (signal names, buses, trigger), Analyzer (new mark, new measurement, Plug-in
// Manager), File > Export File When Trigger (Setup and the switch) and Help > Cel, with each
// dialog's effects after Ok (display list, trigger commands, repaint).
void WireDialogCommands(FrameHost& frame, CLADoc& doc);

// Right-click on the measurement list: a line is selected; "New...", "Delete" and "Show
// Property..." over a line, only "New..." elsewhere.
void AttachMeasurementMenu(QListWidget& list, CLADoc& doc);
