// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own icons, drawn from the SVG artwork compiled into the program.
#pragma once

#include <QIcon>
#include <QString>

// The icon of that name ("new", "zoom-in", …) rendered at the menu's 20 px and the tool
// bar's 24 px, also at twice those pixels for a HiDPI screen; a null icon for an empty or
// unknown name.
QIcon AppIcon(const QString& name);
// The application icon ("korvix") at the sizes window managers ask for.
QIcon ApplicationIcon();
// The same sizes for the window's icon, kept while the program runs: the window system takes
// them in its own pixels, so no copies at twice those pixels (1.4 MB) are made.
QIcon WindowIcon();
