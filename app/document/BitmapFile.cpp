// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an image held in memory as an uncompressed Windows BMP file.
#include "document/BitmapFile.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "base/ExportFile.h"

namespace {

// Turns a picture held in memory into BMP bytes. The target depth is settled and the image checked
// before any file is opened, so a rejected picture touches nothing on disk. Header and palette are
// then built in one buffer and written first, followed by the pixel rows, converted one at a time
// in a reused row buffer. Depths up to 8 store palette indexes, found by nearest colour, while 24
// and 32 store the colour bytes themselves. The final commit decides whether the save succeeded.
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kPaletteEntryBytes = 4;
constexpr uint16_t kPlanes = 1;
constexpr uint32_t kNoCompression = 0;
constexpr int kRowAlignment = 4;

// The 16 standard colours, the first entries of every palette above 1 bit.
constexpr uint32_t kStandardColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// An 8-bit palette is filled exactly: 16 standard colours + 6 * 6 * 6 cube colours + 24 greys =
// 256 entries.
constexpr int kCubeSteps = 6;
constexpr int kGreySteps = 24;

// Low byte first, as BMP requires, whatever the byte order of the machine.
void Put16(std::vector<char>& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::vector<char>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Compares by the sum of squared red, green and blue differences. The strict comparison keeps the
// first of equal entries, so black maps to index 0 although the colour cube repeats it at index
// 16. An empty palette also gives 0.
int NearestEntry(const std::vector<uint32_t>& palette, uint32_t rgb) {
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        long d = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const long delta =
                static_cast<long>((rgb >> shift) & 0xFF) - static_cast<long>((palette[i] >> shift) & 0xFF);
            d += delta * delta;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

// Rounds up to the next depth in the list, so a 16-bit screen gives 24; zero and negative values
// give 1.
int BitmapDepthFor(int d) {
    if (d <= 1) return 1;
    if (d <= 4) return 4;
    if (d <= 8) return 8;
    if (d <= 24) return 24;
    return d;
}

std::vector<uint32_t> BitmapPalette(int depth) {
    if (depth == 1) return {0x000000, 0xFFFFFF};
    if (depth == 4) return {std::begin(kStandardColours), std::end(kStandardColours)};
    if (depth != 8) return {};
    std::vector<uint32_t> p(std::begin(kStandardColours), std::end(kStandardColours));
    // Steps of 51 spread six levels evenly over 0 to 255 (5 * 51 = 255).
    for (int r = 0; r < kCubeSteps; ++r)
        for (int g = 0; g < kCubeSteps; ++g)
            for (int b = 0; b < kCubeSteps; ++b)
                p.push_back(static_cast<uint32_t>(r * 51) << 16 | static_cast<uint32_t>(g * 51) << 8 |
                            static_cast<uint32_t>(b * 51));
    // The greys run from 8 to 238 (8 + 23 * 10), leaving out pure black and white, which the
    // standard colours already hold.
    for (int k = 0; k < kGreySteps; ++k) {
        const uint32_t v = static_cast<uint32_t>(8 + k * 10);
        p.push_back(v << 16 | v << 8 | v);
    }
    return p;
}

bool SaveBitmapFile(const std::string& path, const BitmapImage& image, int screenDepth, std::string& error) {
    int depth = BitmapDepthFor(screenDepth);
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) depth = 32;
    // Negative sides count as 0 before the conversion to unsigned, which would otherwise turn them
    // into huge numbers; the product is formed in 64 bits so that it cannot wrap.
    const uint64_t pixelCount = static_cast<uint64_t>(image.width > 0 ? image.width : 0) *
                                static_cast<uint64_t>(image.height > 0 ? image.height : 0);
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != pixelCount) {
        error = std::strerror(EINVAL);
        return false;
    }
    const std::vector<uint32_t> palette = BitmapPalette(depth);
    // Rounds the row's bits up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 words, so 12 bytes of which 9 carry pixels.
    const uint64_t rowBytes = (static_cast<uint64_t>(image.width) * depth + 31) / 32 * kRowAlignment;
    const uint64_t offset = kFileHeaderBytes + kInfoHeaderBytes + kPaletteEntryBytes * palette.size();
    const uint64_t total = offset + rowBytes * static_cast<uint64_t>(image.height);
    // The header stores the file size in 32 bits, so a larger file could not be described.
    if (total > std::numeric_limits<uint32_t>::max()) {
        error = std::strerror(EFBIG);
        return false;
    }

    std::vector<char> header;
    header.push_back('B');
    header.push_back('M');
    Put32(header, static_cast<uint32_t>(total));
    Put16(header, 0);
    Put16(header, 0);
    Put32(header, static_cast<uint32_t>(offset));
    Put32(header, kInfoHeaderBytes);
    Put32(header, static_cast<uint32_t>(image.width));
    // A positive height tells readers that the rows are stored bottom-up, which the row loop below
    // must match.
    Put32(header, static_cast<uint32_t>(image.height));
    Put16(header, kPlanes);
    Put16(header, static_cast<uint32_t>(depth));
    Put32(header, kNoCompression);
    for (int field = 0; field < 5; ++field) Put32(header, 0);  // image size, resolutions, colour counts
    for (uint32_t entry : palette) Put32(header, entry);       // blue, green, red, reserved

    ExportFile file(path);
    if (!file.Open(error)) return false;
    file.Write(header.data(), header.size());
    std::vector<char> row(static_cast<std::size_t>(rowBytes));
    uint32_t cachedRgb = 0;  // waveform pictures hold few colours: remember the last match
    // Seeded with the match for colour 0, so that the cache is already valid when the first pixel
    // is black.
    unsigned cachedIndex = static_cast<unsigned>(palette.empty() ? 0 : NearestEntry(palette, 0));
    for (int32_t y = image.height - 1; y >= 0; --y) {
        // Needed for every row: palette indexes are ORed into the bytes, so leftovers of the
        // previous row would mix in. It also zeroes the padding and, at 32 bits, each pixel's
        // fourth byte.
        std::fill(row.begin(), row.end(), 0);
        const uint32_t* src =
            image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t rgb = src[x] & 0xFFFFFF;
            if (depth >= 24) {
                const std::size_t at = static_cast<std::size_t>(x) * (depth / 8);
                row[at] = static_cast<char>(rgb & 0xFF);
                row[at + 1] = static_cast<char>((rgb >> 8) & 0xFF);
                row[at + 2] = static_cast<char>((rgb >> 16) & 0xFF);
            } else {
                if (rgb != cachedRgb) {
                    cachedRgb = rgb;
                    cachedIndex = static_cast<unsigned>(NearestEntry(palette, rgb));
                }
                const unsigned index = cachedIndex;
                const std::size_t bit = static_cast<std::size_t>(x) * depth;
                // At depth 4, pixel 0 gets shift 4 and pixel 1 shift 0 of the same byte. At depth
                // 1, pixel 10 lands in byte 1 with shift 8 - 1 - 2 = 5.
                const int shift = 8 - depth - static_cast<int>(bit % 8);  // leftmost pixel in the high bits
                row[bit / 8] = static_cast<char>(static_cast<unsigned char>(row[bit / 8]) | (index << shift));
            }
        }
        file.Write(row.data(), row.size());
    }
    return file.Commit(error);
}
