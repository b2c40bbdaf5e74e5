// SPDX-License-Identifier: GPL-3.0-or-later
// Decoder defaults, validity checks and the decoded rows SetDecoderEnabled adds and removes.
#include <gtest/gtest.h>

#include "base/Canvas.h"
#include "base/DisplayList.h"
#include "base/SignalTable.h"
#include "decode/DecoderSet.h"

namespace {

// Checks a DecoderSet together with a bare DisplayList: the default settings, when a decoder
// counts as usable, and which rows switching it adds or removes. The fixture resets the list to
// its single bus row and notes the revision, by which a test can tell whether a call touched the
// list. DecoderRows() reduces the list to its decoder rows, in list order, as values that compare
// directly. Settings meant to shape the rows are changed before SetDecoderEnabled, since it reads
// them when it adds a row.
struct Row {
    int id;
    int channel;
    int height;
    uint32_t colour;
    bool operator==(const Row&) const = default;
};

std::vector<Row> DecoderRows(const DisplayList& list) {
    std::vector<Row> rows;
    for (const auto& item : list.items)
        if (item.kind == kItemDecoder) {
            // Checked here for every test that reads the rows: a decoder row is added collapsed.
            EXPECT_EQ(item.expanded, 0);
            rows.push_back({item.id, item.channel, item.height, item.colour});
        }
    return rows;
}

class DecoderSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list.Reset();
        // Taken after Reset(), so that only later changes count.
        revisionAtStart = list.Revision();
    }
    DecoderSet decoders;
    DisplayList list;
    uint64_t revisionAtStart = 0;
};

TEST_F(DecoderSetTest, DefaultsAreOffWithTheirSignals) {
    EXPECT_EQ(decoders.i2c.name, "I2C");
    EXPECT_EQ(decoders.i2c.sclSignal, 0);
    EXPECT_EQ(decoders.i2c.sdaSignal, 2);
    EXPECT_EQ(decoders.i2c.format, 2);
    EXPECT_EQ(decoders.rs232.Baud(), 9600);
    EXPECT_EQ(decoders.rs232.DataBits(), 8);
    EXPECT_EQ(decoders.rs232.StopBits(), 1);
    EXPECT_EQ(decoders.rs232.parity, kParityOdd);
    EXPECT_EQ(decoders.spi.dataSignal, (std::array<int, 2>{4, 6}));
    EXPECT_EQ(decoders.spi.channelName[1], "In");
    EXPECT_EQ(decoders.spi.frameLength, 8);
    EXPECT_EQ(decoders.spi.csActiveLow, 1);
    // The fields a new document shows in the setup dialogs.
    const CI2CDecoder& i2c = decoders.i2c;
    const CRS232Decoder& rs = decoders.rs232;
    const CSPIDecoder& spi = decoders.spi;
    EXPECT_EQ(i2c.colour, display::Rgb(0, 255, 0));
    EXPECT_EQ(rs.name, "RS232");
    EXPECT_EQ(rs.signal, 0);
    // The indices behind the values above: entry 7 of the baud rates is 9600, entry 3 of the data
    // bits is 8 and entry 0 of the stop bits is 1.
    EXPECT_EQ(rs.baudIndex, 7);
    EXPECT_EQ(rs.dataBitsIndex, 3);
    EXPECT_EQ(rs.stopBitsIndex, 0);
    EXPECT_EQ(rs.format, kFormatHex);
    EXPECT_EQ(rs.msbFirst, 0);
    EXPECT_EQ(rs.colour, display::Rgb(0, 255, 0));
    EXPECT_EQ(spi.clockSignal, 0);
    EXPECT_EQ(spi.csSignal, 2);
    EXPECT_EQ(spi.lsbFirst, 0);
    EXPECT_EQ(spi.mode, 0);
    EXPECT_EQ(spi.channelName[0], "Out");
    EXPECT_EQ(spi.channelColour,
              (std::array<std::uint32_t, 2>{display::Rgb(0, 255, 0), display::Rgb(0, 255, 0)}));
    EXPECT_EQ(spi.channelEnabled, (std::array<int, 2>{1, 1}));
    EXPECT_EQ(spi.format, kFormatHex);
    EXPECT_EQ(CRS232Decoder::baudRates.front(), 110);
    // Settings hold an index into this table, so an entry inserted or removed would change the
    // rate that an existing index stands for. The two ends and one entry between them are pinned.
    EXPECT_EQ(CRS232Decoder::baudRates[11], 56000);
    EXPECT_EQ(CRS232Decoder::baudRates.back(), 256000);
    for (int k = 0; k < kDecoderKinds; ++k) {
        EXPECT_EQ(decoders.IsDecoderEnabled(k), 0);
        // Usable does not mean switched on: each kind starts with its signals set, but off.
        EXPECT_TRUE(decoders.IsDecoderUsable(k));
    }
}

TEST_F(DecoderSetTest, ResetRestoresDefaults) {
    decoders.spi.frameLength = 12;
    decoders.rs232.baudIndex = 0;
    decoders.SetDecoderEnabled(kDecoderI2C, 1, list);
    decoders.ResetDefaults();
    EXPECT_EQ(decoders.spi.frameLength, 8);
    EXPECT_EQ(decoders.rs232.Baud(), 9600);
    EXPECT_EQ(decoders.IsDecoderEnabled(kDecoderI2C), 0);
}

TEST_F(DecoderSetTest, UnsetSignalMakesADecoderUnusable) {
    decoders.i2c.sdaSignal = kNoSignal;
    decoders.rs232.signal = kNoSignal;
    // One unset data signal is enough to make SPI unusable, even with the other one set.
    decoders.spi.dataSignal[1] = kNoSignal;
    EXPECT_FALSE(decoders.IsDecoderUsable(kDecoderI2C));
    EXPECT_FALSE(decoders.IsDecoderUsable(kDecoderRS232));
    EXPECT_FALSE(decoders.IsDecoderUsable(kDecoderSPI));
    // A kind past the last one, SPI with 2, is answered with false.
    EXPECT_FALSE(decoders.IsDecoderUsable(3));
}

TEST_F(DecoderSetTest, SpiOnAddsMosiThenMisoAtTheEnd) {
    // Two different colours show which channel each row took its colour from.
    decoders.spi.channelColour = {0x112233, 0x445566};
    decoders.SetDecoderEnabled(kDecoderSPI, 1, list);
    EXPECT_EQ(decoders.IsDecoderEnabled(kDecoderSPI), 1);
    // The bus row from Reset() and one row for each SPI channel.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.items[0].kind, kItemBus);
    EXPECT_EQ(DecoderRows(list), (std::vector<Row>{{2, 0, 23, 0x112233}, {2, 1, 23, 0x445566}}));
    EXPECT_NE(list.Revision(), revisionAtStart);
}

TEST_F(DecoderSetTest, OnWhenOnAndOffWhenOffChangeNoRows) {
    decoders.SetDecoderEnabled(kDecoderI2C, 1, list);
    decoders.SetDecoderEnabled(kDecoderRS232, 1, list);
    // Noted after both decoders are on, so the two calls below must leave the revision as it is.
    const uint64_t before = list.Revision();
    decoders.SetDecoderEnabled(kDecoderI2C, 1, list);
    decoders.SetDecoderEnabled(kDecoderSPI, 0, list);
    EXPECT_EQ(DecoderRows(list), (std::vector<Row>{{0, 0, 23, kDecoderGreen}, {1, 0, 23, kDecoderGreen}}));
    EXPECT_EQ(list.Revision(), before);
}

TEST_F(DecoderSetTest, OffRemovesOnlyThatDecodersRows) {
    // SPI goes on first, so its rows lie between the bus and the I2C row, and removing them must
    // keep both neighbours.
    decoders.SetDecoderEnabled(kDecoderSPI, 1, list);
    decoders.SetDecoderEnabled(kDecoderI2C, 1, list);
    decoders.SetDecoderEnabled(kDecoderSPI, 0, list);
    EXPECT_EQ(decoders.IsDecoderEnabled(kDecoderSPI), 0);
    EXPECT_EQ(DecoderRows(list), (std::vector<Row>{{0, 0, 23, kDecoderGreen}}));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(DecoderSetTest, MisoDisabledLaterStaysUntilSwitchedOffAndOn) {
    decoders.SetDecoderEnabled(kDecoderSPI, 1, list);
    decoders.spi.channelEnabled[1] = 0;
    // SPI is already on, so this call does not look at channelEnabled again and both rows stay.
    decoders.SetDecoderEnabled(kDecoderSPI, 1, list);
    EXPECT_EQ(DecoderRows(list).size(), 2u);
    // Off removes the row of the disabled channel too; the next switch on then adds channel 0
    // alone.
    decoders.SetDecoderEnabled(kDecoderSPI, 0, list);
    decoders.SetDecoderEnabled(kDecoderSPI, 1, list);
    EXPECT_EQ(DecoderRows(list), (std::vector<Row>{{2, 0, 23, kDecoderGreen}}));
}

TEST_F(DecoderSetTest, SpiWithBothChannelsOffIsOnWithoutRows) {
    decoders.spi.channelEnabled = {0, 0};
    decoders.SetDecoderEnabled(kDecoderSPI, 1, list);
    // The on state is kept apart from the rows, so it can be 1 with none in the list.
    EXPECT_EQ(decoders.IsDecoderEnabled(kDecoderSPI), 1);
    EXPECT_TRUE(DecoderRows(list).empty());
}

TEST_F(DecoderSetTest, RowColourIsTakenWhenTheRowIsAdded) {
    decoders.rs232.colour = 0x0000FF;
    decoders.SetDecoderEnabled(kDecoderRS232, 1, list);
    // The row holds its own copy of the colour, so this later change does not reach it.
    decoders.rs232.colour = 0xFF0000;
    EXPECT_EQ(DecoderRows(list), (std::vector<Row>{{1, 0, 23, 0x0000FF}}));
}

TEST_F(DecoderSetTest, UnknownKindIsIgnored) {
    decoders.SetDecoderEnabled(5, 1, list);
    // Kinds are refused on both sides of the valid range, and the list keeps just its bus row.
    decoders.SetDecoderEnabled(-1, 1, list);
    EXPECT_EQ(decoders.IsDecoderEnabled(5), 0);
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
