// SPDX-License-Identifier: GPL-3.0-or-later
// The libftdi1 backend without hardware: location building and the error paths.
#include <gtest/gtest.h>

#include "FtdiBackend.h"

namespace probelink {
namespace {

// The bus fills the top byte and each port on the path takes the next hex digit down, with unused
// digits left 0: bus 3 with ports 1 and 4 gives 03 14 0000. Six digits remain for ports, so six
// ports of at most 15 is the largest path that fits.
struct LocationCase {
    std::uint8_t bus;
    std::vector<std::uint8_t> ports;
    std::uint32_t location;
};

class LocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationTest, BusAndPortPath) {
    EXPECT_EQ(LocationFromPortPath(GetParam().bus, GetParam().ports), GetParam().location);
}

INSTANTIATE_TEST_SUITE_P(Paths, LocationTest,
                         ::testing::Values(LocationCase{1, {}, 0x01000000u},
                                           LocationCase{1, {2}, 0x01200000u},
                                           LocationCase{3, {1, 4}, 0x03140000u},
                                           LocationCase{255, {15, 15, 15, 15, 15, 15}, 0xFFFFFFFFu},
                                           LocationCase{2, {1, 2, 3, 4, 5, 6}, 0x02123456u}));

// A seventh port, or a port above 15, has no digit of its own. For such paths only the bus byte is
// fixed, so the rest is checked by comparing results: different from the neighbouring paths and
// the same on each call.
TEST(LocationTest, PathsThatDoNotFitStayDistinctAndKeepTheBus) {
    const std::uint32_t deep = LocationFromPortPath(1, {1, 2, 3, 4, 5, 6, 7});
    const std::uint32_t wide = LocationFromPortPath(1, {16});
    const std::uint32_t wide2 = LocationFromPortPath(1, {17});
    EXPECT_EQ(deep >> 24, 1u);
    EXPECT_EQ(wide >> 24, 1u);
    EXPECT_NE(wide, wide2);
    EXPECT_NE(deep, LocationFromPortPath(1, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(deep, LocationFromPortPath(1, {1, 2, 3, 4, 5, 6, 7}));  // stable
    EXPECT_NE(LocationFromPortPath(1, {2}), LocationFromPortPath(2, {2}));
}

// The one open fails, so 7 is a handle this backend never gave out. The presets 99 and 5 show what
// a failing call overwrites: Read and Write set the moved count to 0, while ReadEE leaves the
// caller's word alone.
TEST(FtdiBackendTest, NoDeviceErrorPaths) {
    auto backend = CreateFtdiBackend();
    UsbHandle handle = 0;
    // No FTDI device sits behind port 15.15.15.15.15.15 of bus 255.
    EXPECT_NE(backend->OpenByLocation(0xFFFFFFFFu, &handle), UsbStatus::Ok);
    EXPECT_EQ(handle, 0u);
    std::uint8_t buffer[4] = {};
    std::uint32_t moved = 99;
    EXPECT_EQ(backend->Read(7, buffer, 4, &moved), UsbStatus::InvalidHandle);
    EXPECT_EQ(moved, 0u);
    moved = 99;
    EXPECT_EQ(backend->Write(7, buffer, 4, &moved), UsbStatus::InvalidHandle);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(backend->SetTimeouts(7, 10000, 0), UsbStatus::InvalidHandle);
    std::uint16_t word = 5;
    EXPECT_EQ(backend->ReadEE(7, 0, &word), UsbStatus::InvalidHandle);
    EXPECT_EQ(word, 5);
    EXPECT_EQ(backend->WriteEE(7, 0, 1), UsbStatus::InvalidHandle);
    EXPECT_EQ(backend->EraseEE(7), UsbStatus::InvalidHandle);
    EXPECT_EQ(backend->Close(7), UsbStatus::InvalidHandle);
}

TEST(FtdiBackendTest, ListingFillsAtMostTheCapacity) {
    auto backend = CreateFtdiBackend();
    // The second slot lies beyond the capacity of 1 passed below, so its pattern must survive
    // whatever is plugged in.
    std::uint32_t locations[2] = {0xAAAAAAAA, 0xAAAAAAAA};
    int count = -1;
    const UsbStatus status = backend->ListLocations(locations, 1, &count);
    if (status != UsbStatus::Ok) GTEST_SKIP() << "no USB subsystem here";
    EXPECT_GE(count, 0);
    EXPECT_EQ(locations[1], 0xAAAAAAAAu);
    if (count == 0) {
        EXPECT_EQ(locations[0], 0xAAAAAAAAu);
    }
}

}  // namespace
}  // namespace probelink
