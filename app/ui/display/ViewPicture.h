// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the waveform window from its own drawing: BMP and PNG from the off-screen
// image, PDF from the same passes drawn as vectors, each written through the project's
// atomic writer.
#pragma once

#include <QImage>
#include <string>

#include "document/BitmapFile.h"

class WaveformWindow;

// The image's pixels as the BMP writer takes them.
BitmapImage ToBitmapImage(const QImage& image);

// A lossless 24-bit PNG of the image.
bool WritePngPicture(const QImage& image, const std::string& path, std::string& error);
// One page the size of the window (one point per pixel) with the window's passes on it.
bool WritePdfPicture(WaveformWindow& window, const std::string& path, std::string& error);
// The window's picture as BMP (at the given screen depth), PNG or PDF, by the path's
// extension; false with the reason for any other extension. BMP and PNG are drawn at
// `scale` device pixels per window pixel; a PDF is drawn as vectors, whatever the scale.
bool WriteWindowPicture(WaveformWindow& window, const std::string& path, int screenDepth, std::string& error,
                        int scale = 1);
