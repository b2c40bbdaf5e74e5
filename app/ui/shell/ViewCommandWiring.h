// SPDX-License-Identifier: GPL-3.0-or-later
// The view's commands on the main frame's menus, tool bar and keys: File, View and Setup
// entries handled by the view (zoom, the Show toggles), Analyzer's scrolls, AutoSet and
// Scroll to Mark submenu, and the entries beside the menu resource (Save As, Recent
// Projects, Export As PNG/PDF File, Print Preview).
#pragma once

class CLADoc;
class FrameHost;

// Also gives the view's context menus the mark, measurement and Bus Setup dialogs.
void WireViewCommands(FrameHost& frame, CLADoc& doc);
