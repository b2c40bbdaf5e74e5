// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the BMP writer.
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "document/BitmapFile.h"

namespace {

// Reads four bytes, lowest first. Each char goes through uint8_t because a signed char of 0xFF
// would otherwise extend its sign over the higher bytes, and the top byte is widened to unsigned
// before the shift by 24 so that it can't run into an int's sign bit. The caller must make sure
// that at + 3 is inside the string.
uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// 3 × 2: top row red, green, blue; bottom row white, black, grey.
BitmapImage Sample() {
    // Pixels are 0xRRGGBB, row by row from the top, the reverse of the row order in the file.
    return {3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080}};
}

TEST(BitmapFile, DepthForScreen) {
    // A screen depth is rounded up to the next depth the writer offers: 2 becomes 4, 5 becomes 8
    // and 16 becomes 24.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1},   {2, 4},   {4, 4},  {5, 8},
                                         {8, 8}, {16, 24}, {24, 24}, {32, 32}};
    for (auto [d, depth] : cases) EXPECT_EQ(BitmapDepthFor(d), depth) << d;
}

TEST(BitmapFile, TwentyFourBitLayout) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(SaveBitmapFile(folder.File("a.bmp"), Sample(), 24, error)) << error;
    const std::string b = ReadAll(folder.File("a.bmp"));
    const std::size_t rowBytes = 12;  // 9 bytes padded to 12
    // The headers take 14 + 40 = 54 bytes, so the file has 78. Asserting the size first keeps the
    // fixed offsets below inside the string.
    ASSERT_EQ(b.size(), 54 + 2 * rowBytes);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 6), 0u);
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 3u);
    // The height is positive, which in a BMP goes with storing the bottom row first.
    EXPECT_EQ(U32(b, 22), 2u);
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    // Covers the six remaining header fields, at offsets 30 to 50.
    for (std::size_t at = 30; at < 54; at += 4) EXPECT_EQ(U32(b, at), 0u) << at;
    // Bottom row first, blue-green-red bytes.
    EXPECT_EQ(b.substr(54, 12), std::string("\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80\x00\x00\x00", 12));
    // The length is passed because the data contains zero bytes; without it this string would end
    // before its first character. Red, 0xFF0000, is stored as 00 00 FF, and the last three bytes
    // are padding.
    EXPECT_EQ(b.substr(66, 12), std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 12));
}

TEST(BitmapFile, ThirtyTwoBitHasNoPaddingOrPalette) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(SaveBitmapFile(folder.File("a.bmp"), Sample(), 32, error));
    const std::string b = ReadAll(folder.File("a.bmp"));
    // Three pixels of 4 bytes make 12, already a multiple of 4.
    ASSERT_EQ(b.size(), 54u + 2 * 12);
    EXPECT_EQ(U16(b, 28), 32);
    EXPECT_EQ(b.substr(54, 4), std::string("\xFF\xFF\xFF\x00", 4));
}

TEST(BitmapFile, PalettedDepths) {
    // Three pixels need 3, 12 or 24 bits, that is 1, 2 or 3 bytes, and each row is padded to 4.
    struct Case {
        int depth;
        std::size_t paletteEntries, rowBytes;
    } cases[] = {{1, 2, 4}, {4, 16, 4}, {8, 256, 4}};
    for (const auto& c : cases) {
        TempFolder folder;
        std::string error;
        ASSERT_TRUE(SaveBitmapFile(folder.File("p.bmp"), Sample(), c.depth, error));
        const std::string b = ReadAll(folder.File("p.bmp"));
        // Palette entries take 4 bytes, so the pixels start at 62, 118 or 1078.
        const std::size_t offset = 54 + 4 * c.paletteEntries;
        ASSERT_EQ(b.size(), offset + 2 * c.rowBytes) << c.depth;
        EXPECT_EQ(U32(b, 2), b.size());
        EXPECT_EQ(U32(b, 10), offset);
        EXPECT_EQ(U16(b, 28), c.depth);
        const auto palette = BitmapPalette(c.depth);
        ASSERT_EQ(palette.size(), c.paletteEntries);
        // The bottom row's first pixel is white: its palette entry is white.
        const auto first = static_cast<uint8_t>(b[offset]);
        // The leftmost pixel sits in the byte's highest bits: the shift is 7 for depth 1, 4 for
        // depth 4 and 0 for depth 8.
        const unsigned index = first >> (8 - c.depth);
        EXPECT_EQ(U32(b, 54 + 4 * index), 0xFFFFFFu) << c.depth;
    }
    // 1 bit: white, black, grey (nearer to white) → 1, 0, 1 from the high bit down.
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(SaveBitmapFile(folder.File("m.bmp"), Sample(), 1, error));
    // Offset 62 is 54 plus two palette entries. The bits 1, 0, 1 followed by zeros make 1010 0000,
    // or 0xA0.
    EXPECT_EQ(static_cast<uint8_t>(ReadAll(folder.File("m.bmp"))[62]), 0xA0);
}

TEST(BitmapFile, RefusesInconsistentImages) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(SaveBitmapFile(folder.File("x.bmp"), {0, 0, {}}, 24, error));
    // Three pixels can't fill a 2 × 2 image.
    EXPECT_FALSE(SaveBitmapFile(folder.File("x.bmp"), {2, 2, {0, 0, 0}}, 24, error));
    EXPECT_FALSE(SaveBitmapFile(folder.File("x.bmp"), {-1, 2, {}}, 24, error));
    // The bad images are refused without leaving a file behind.
    EXPECT_TRUE(folder.Names().empty());
    // The image is good this time; the save fails because the folder "no" doesn't exist.
    EXPECT_FALSE(SaveBitmapFile(folder.File("no/x.bmp"), Sample(), 24, error));
}

}  // namespace
