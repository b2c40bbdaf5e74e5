// SPDX-License-Identifier: GPL-3.0-or-later
// A project's waveform picture drawn without a window on screen.
#include "ui/display/ProjectRender.h"

#include "display/DecodedRowDrawer.h"
#include "document/CLADoc.h"
#include "document/ProjectFile.h"
#include "ui/display/ViewPicture.h"
#include "ui/display/WaveformWindow.h"

namespace {
constexpr int kPictureDepth = 24;  // no screen to follow: a true-colour bitmap
}  // namespace

bool RenderProjectPicture(CLADoc& doc, const std::string& projectPath, const std::string& picturePath,
                          int width, int height, int scale) {
    if (!ReadProject(doc, projectPath)) return false;
    doc.untitled = 0;
    display::DecodedRowDrawer decoded(doc.decoders, doc.decoded);
    WaveformWindow window;
    window.resize(width, height);
    window.SetDecodedRowDrawer(&decoded);
    window.SetDocument(&doc);
    doc.DecodeShownCapture();
    window.ZoomAll();
    std::string error;
    if (WriteWindowPicture(window, picturePath, kPictureDepth, error, scale)) return true;
    doc.ShowMessage(doc.Text(kTextCouldNotSave) + " " + error);
    return false;
}
