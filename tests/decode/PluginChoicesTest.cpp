// SPDX-License-Identifier: GPL-3.0-or-later
// The Plug-in Manager's Ok: unusable decoders stay off, the others follow their checks.
#include <gtest/gtest.h>

#include "base/DisplayList.h"
#include "decode/PluginChoices.h"

namespace {

// Counts a row only when both its item kind and its id match, so items of another kind that carry
// the same id number are left out.
int DecoderRows(const DisplayList& rows, int kind) {
    int n = 0;
    for (const DisplayItem& it : rows.items) n += it.kind == kItemDecoder && it.id == kind;
    return n;
}

TEST(PluginChoicesTest, SpiOnGivesTwoRowsAndOffRemovesThem) {
    DecoderSet decoders;
    DisplayList rows;
    rows.Clear();
    // The flags are indexed by decoder kind: I2C, RS232, then SPI.
    std::array<bool, kDecoderKinds> checked{false, false, true};
    ApplyPluginChoices(decoders, rows, checked);
    EXPECT_EQ(decoders.IsDecoderEnabled(kDecoderSPI), 1);
    // Must stop the test on failure, since the next lines index both rows.
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.items[0].channel, 0);
    EXPECT_EQ(rows.items[1].channel, 1);
    // Decoders and rows carry over from the first call, so this one has to remove existing rows.
    checked = {false, false, false};
    ApplyPluginChoices(decoders, rows, checked);
    EXPECT_EQ(decoders.IsDecoderEnabled(kDecoderSPI), 0);
    EXPECT_EQ(rows.Count(), 0);
}

TEST(PluginChoicesTest, UnusableDecodersLoseTheirCheck) {
    DecoderSet decoders;
    DisplayList rows;
    rows.Clear();
    decoders.rs232.signal = kNoSignal;
    // One unassigned data signal of the two is enough to make SPI unusable.
    decoders.spi.dataSignal[1] = kNoSignal;
    std::array<bool, kDecoderKinds> checked{true, true, true};
    ApplyPluginChoices(decoders, rows, checked);
    // The call writes back into the caller's array; the extra parentheses keep the macro from
    // splitting at the commas.
    EXPECT_EQ(checked, (std::array<bool, kDecoderKinds>{true, false, false}));
    EXPECT_EQ(DecoderRows(rows, kDecoderI2C), 1);
    EXPECT_EQ(DecoderRows(rows, kDecoderRS232), 0);
    EXPECT_EQ(DecoderRows(rows, kDecoderSPI), 0);
    EXPECT_EQ(decoders.IsDecoderEnabled(kDecoderRS232), 0);
}

}  // namespace
