// The view's commands on the main frame's menus, tool bar and keys: File, View and Setup
// entries handled by the view, the Scroll to Mark submenu, and the entries beside the menu
// resource (Save As, Recent Projects, Export As PNG/PDF File, Print Preview).
#pragma once

class CLADoc;
class CMainFrame;

// Also gives the view's context menus the mark, measurement and Bus Setup dialogs.
void WireViewCommands(CMainFrame& frame, CLADoc& doc);
