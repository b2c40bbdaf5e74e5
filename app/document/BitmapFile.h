// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an image held in memory as an uncompressed Windows BMP file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels row by row from the top, each 0x00RRGGBB (the high byte is ignored).
struct BitmapImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// The file's bit depth for a screen colour depth d: 1, 4, 8, 24, or d itself above 24.
int BitmapDepthFor(int screenDepth);

// Writes the file through a temporary file in its folder: 14-byte file header, 40-byte
// information header, a palette of 2^depth entries for depths up to 8 (pixels take the
// nearest entry), rows bottom-up padded to 4 bytes. Depths other than 1, 4, 8, 24 and 32
// are written as 32. On failure `error` holds the reason and an existing file is kept.
bool SaveBitmapFile(const std::string& path, const BitmapImage& image, int screenDepth, std::string& error);

// The palette a depth up to 8 carries (0x00RRGGBB entries); empty for deeper images.
std::vector<uint32_t> BitmapPalette(int depth);
