// SPDX-License-Identifier: GPL-3.0-or-later
// Signal numbering, the bus list and the value texts.
#include <gtest/gtest.h>

#include <optional>

#include "base/SignalTable.h"

// Exercises the numbering of signals, the list of buses and the texts of values. The bus tests
// start from a fresh table, which already holds one default bus, and some clear it first because
// names and ids depend on what the list contains. Adding, deleting and fetching act on the list
// passed in, not on the table itself. The value tests pair formatting with two parsers that differ
// in how they answer a malformed text.
TEST(SignalTable, DisplayOrderConversions) {
    const struct {
        int position, signal;
    } cases[] = {{0, 0}, {1, 2}, {16, 32}, {17, 1}, {18, 3}, {33, 33}, {-5, 0}, {40, 33}};
    // Positions 0 to 16 show the even signals and 17 to 33 the odd ones: position 18 is the second
    // odd signal, 3. A position outside the range goes to the nearer end, so 40 counts as 33.
    for (const auto& c : cases) EXPECT_EQ(DisplayToSignal(c.position), c.signal) << c.position;
    // Getting each index back proves that no two signals share a position.
    for (int i = 0; i < kSignalCount; ++i) EXPECT_EQ(DisplayToSignal(SignalToDisplay(i)), i) << i;
    EXPECT_EQ(SignalToDisplay(3), 18);
}

TEST(SignalTable, DefaultsAndNames) {
    SignalTable t;
    ASSERT_EQ(t.buses.size(), 1u);
    EXPECT_EQ(t.buses[0].name, "Bus0");
    // Bits 0, 2 and so on up to 32: the 17 even signals, which fill display positions 0 to 16.
    EXPECT_EQ(t.buses[0].mask, 0x155555555ull);
    EXPECT_EQ(t.buses[0].id, 0);
    EXPECT_EQ(t.GetSignalName(0), "ACLK");
    EXPECT_EQ(t.GetSignalName(1), "BCLK");
    EXPECT_EQ(t.GetSignalName(8), "A3");
    EXPECT_EQ(t.GetSignalName(33), "B15");
    // One past the last signal gives an empty name, not an error.
    EXPECT_EQ(t.GetSignalName(34), "");
}

// The number in the name and the id are chosen separately: in an emptied list the name starts at 1
// but the id at 0.
TEST(SignalTable, AddBusNamesAndIds) {
    SignalTable t;
    SignalTable::AddBus(t.buses, 4, 0, 1, 2);
    EXPECT_EQ(t.buses[1].name, "NewBus1");
    EXPECT_EQ(t.buses[1].id, 1);
    t.ClearBuses();
    SignalTable::AddBus(t.buses, 4, 0, 1, 2);
    EXPECT_EQ(t.buses[0].name, "NewBus1");
    EXPECT_EQ(t.buses[0].id, 0);

    BusList l(2);
    l[0].name = "NewBus1";
    l[1].name = "NewBus3";
    // The lowest free number wins, so the gap between 1 and 3 is filled before 4 is used.
    EXPECT_EQ(SignalTable::MakeUniqueBusName(l), "NewBus2");
    l[0].name = "NewBus01";  // not the text NewBus1
    EXPECT_EQ(SignalTable::MakeUniqueBusName(l), "NewBus1");
    l[0].name = "newbus1";  // comparison is case-sensitive
    EXPECT_EQ(SignalTable::MakeUniqueBusName(l), "NewBus1");
}

TEST(SignalTable, DeleteLastReusesId) {
    SignalTable t;
    SignalTable::AddBus(t.buses, 4, 0, 1, 2);
    SignalTable::AddBus(t.buses, 8, 0, 1, 2);
    SignalTable::DeleteBus(t.buses, 2);
    // No bus answers to 77, so the list must stay as it is.
    SignalTable::DeleteBus(t.buses, 77);
    SignalTable::AddBus(t.buses, 8, 0, 1, 2);
    // The id of the deleted last bus is given out again, so an id kept from before a deletion may
    // later name another bus.
    EXPECT_EQ(t.buses.back().id, 2);
    EXPECT_EQ(t.FindBusIndex(2), 2);
    EXPECT_EQ(t.FindBusIndex(9), -1);
    // Three buses make 3 one past the end. GetBus throws there, while FindBusIndex reports a
    // missing bus as -1.
    EXPECT_THROW(SignalTable::GetBus(t.buses, 3), std::out_of_range);
}

TEST(SignalTable, SingleSignalBuses) {
    SignalTable t;
    t.ClearBuses();
    SignalTable::AddBus(t.buses, 4, 0, 1, 2);
    SignalTable::AddBus(t.buses, 3, 0, 1, 2);
    t.RebuildSingleSignalBuses();
    // Mask 4 has one member, signal 2, and is listed under its bus name; mask 3 has two members
    // and is left out.
    ASSERT_EQ(t.singleSignalBuses.size(), 1u);
    EXPECT_EQ(t.singleSignalBuses[0].first, "NewBus1");
    EXPECT_EQ(t.singleSignalBuses[0].second, 2);
    EXPECT_EQ(t.FindSingleSignalPosition(2), 0);
    // Signal 5 is not listed and also gives 0, so a result of 0 alone does not prove a match.
    EXPECT_EQ(t.FindSingleSignalPosition(5), 0);
}

TEST(SignalTable, FormatBusValue) {
    const uint64_t all34 = (1ull << 34) - 1;
    const struct {
        uint64_t v;
        int f;
        const char* text;
    } cases[] = {{0, kFormatBinary, "0b"},
                 {5, kFormatBinary, "101b"},
                 {0, kFormatHex, "0h"},
                 {(1ull << 32) + 1, kFormatHex, "100000001h"},
                 {all34, kFormatDecimal, "17179869183"},
                 {10000000001ull, kFormatDecimal, "10000000001"},
                 {0xABCull, kFormatHex, "ABCh"},
                 {1ull << 40, kFormatBinary, "0b"},  // bits above 33 unwritten
                 {5, 3, ""},
                 {5, -1, ""}};
    // Leading zeros are dropped but zero keeps one digit, and a format outside the known ones
    // gives an empty text.
    for (const auto& c : cases) EXPECT_EQ(FormatBusValue(c.v, c.f), c.text) << c.v << " " << c.f;
}

TEST(SignalTable, FormatByteValue) {
    const struct {
        uint8_t v;
        int f;
        const char* text;
    } cases[] = {{0xA5, kFormatBinary, "10100101b"}, {0, kFormatBinary, "00000000b"},
                 {255, kFormatDecimal, "255"},       {10, kFormatHex, "0x0Ah"},
                 {60, kFormatHex, "0x3Ch"},          {1, 7, ""}};
    // Unlike bus values, bytes keep a fixed width: eight binary digits or two hex digits. The hex
    // form has both the 0x and the h, which ParseValueText reads as 0.
    for (const auto& c : cases) EXPECT_EQ(FormatByteValue(c.v, c.f), c.text) << int(c.v);
}

TEST(SignalTable, ParseValueText) {
    const struct {
        const char* text;
        uint64_t v;
    } cases[] = {{"", 0},
                 {"1010b", 10},
                 {"1010B", 10},
                 {"FFh", 255},
                 {"ffH", 255},
                 {"12a", 0},
                 {"1234567890", 1234567890ull},
                 {"b", 0},
                 {"h", 0},
                 {"102b", 0},
                 {"-5", 0},
                 {"12345678", 12345678},
                 {"123456789", 123456789},
                 {"18446744073709551615", 18446744073709551615ull},
                 {"11223344556677889h", 0x1223344556677889ull},  // more than 16 digits lose the leading ones
                 {"0x10h", 0}};
    // The last letter picks the base, in either case: b is binary, h is hex, none is decimal. A
    // malformed text gives 0, the same as a real zero; callers that must tell them apart need
    // ReadValueText.
    for (const auto& c : cases) EXPECT_EQ(ParseValueText(c.text), c.v) << c.text;
}

TEST(SignalTable, MaskHelpers) {
    uint64_t m = 0;
    SignalTable::SetMaskBit(m, 33, 1);
    SignalTable::SetMaskBit(m, 2, 1);
    SignalTable::SetMaskBit(m, 2, 2);  // any value but 1 clears
    EXPECT_EQ(m, 1ull << 33);
    BusEntry e;
    e.mask = 0x3ull | (1ull << 40);
    std::array<int, kSignalCount> flags{};
    // Bits 0 and 1 count; bit 40 lies above the last signal and does not.
    EXPECT_EQ(SignalTable::CountMaskSignals(e, flags), 2);
    EXPECT_EQ(flags[0] + flags[1], 2);
}

// Malformed texts give no value here, yet the empty text still counts as 0.
TEST(ReadValueText, RefusesWhatParseValueTextReadsAsZero) {
    const struct {
        const char* text;
        std::optional<uint64_t> value;
    } cases[] = {{"", 0},
                 {"0", 0},
                 {"255", 255},
                 {"1010b", 10},
                 {"FFh", 255},
                 {"fFH", 255},
                 {"1000000000", 1000000000},
                 {"12x", std::nullopt},
                 {"h", std::nullopt},
                 {"b", std::nullopt},
                 {"-1", std::nullopt},
                 {"1,5", std::nullopt},
                 {" 1", std::nullopt},
                 {"0x1F", std::nullopt},
                 {"102b", std::nullopt},
                 {"G1h", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReadValueText(c.text), c.value) << '"' << c.text << '"';
        if (c.value) {
            // Whatever the strict reader accepts, both readers must give the same value.
            EXPECT_EQ(ParseValueText(c.text), *c.value) << c.text;
        }
    }
}
