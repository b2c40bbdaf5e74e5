// SPDX-License-Identifier: GPL-3.0-or-later
// A project's waveform picture drawn without a window on screen, for scripts.
#pragma once

#include <string>

class CLADoc;

// Reads the project into the document, lays out a waveform window of width × height that
// is never shown, zooms it to the whole capture as a loaded project is shown, and writes
// its picture by the extension of `picturePath` (.png, .bmp, .pdf), PNG and BMP at `scale`
// device pixels per window pixel. Messages go to the document's prompts; false when the
// project cannot be read or the picture not written.
bool RenderProjectPicture(CLADoc& doc, const std::string& projectPath, const std::string& picturePath,
                          int width, int height, int scale = 1);
