// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame as the program starts it: the view's and the dialogs' commands wired by
// their own features.
#pragma once

#include <utility>

#include "ui/shell/CMainFrame.h"
#include "ui/shell/DialogCommands.h"
#include "ui/shell/ViewCommandWiring.h"

class WiredFrame : public CMainFrame {
  public:
    template <class... Args>
    explicit WiredFrame(CLADoc& doc, Args&&... args) : CMainFrame(doc, std::forward<Args>(args)...) {
        WireViewCommands(*this, doc);
        WireDialogCommands(*this, doc);
    }
};
