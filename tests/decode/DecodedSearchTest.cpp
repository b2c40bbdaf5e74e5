// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded-item search: hexadecimal, decimal and ASCII forms of a value, texts, idle stretches.
#include <gtest/gtest.h>

#include "decode/DecodedSearch.h"

namespace {

// The span and kind are fixed, so the cases below differ only in the text.
DecoderAnnotation Box(const char* text) {
    return {0, 1, text, AnnotationKind::Box};
}

struct SearchCase {
    const char* query;
    const char* item;
    bool matches;
};

class DecodedSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DecodedSearchTest, Matches) {
    EXPECT_EQ(AnnotationMatches(Box(GetParam().item), ParseDecodedQuery(GetParam().query)),
              GetParam().matches)
        << GetParam().query << " on " << GetParam().item;
}

INSTANTIATE_TEST_SUITE_P(
    Queries, DecodedSearchTest,
    ::testing::Values(
        SearchCase{"0x50", "0x50h", true},                                  // I2C address text
        SearchCase{"0x4b", "0x4B", true},                                   // RS232 / SPI text
        SearchCase{"0x4Bh", "0x4B", true}, SearchCase{"K", "0x4B", true},   // ASCII
        SearchCase{"75", "0x4B", true},                                     // decimal
        SearchCase{" 75 ", "0x4B", true}, SearchCase{"5", "0x50h", false},  // a value, not a digit of one
        SearchCase{"0x5", "0x50h", false}, SearchCase{"S", "S", true},      // the START box
        SearchCase{"S", "0x53", true}, SearchCase{"s", "S", false},         // 's' is 0x73
        SearchCase{"ack", "ACK", true}, SearchCase{"ack", "NACK", true}, SearchCase{"wri", "Write", true},
        SearchCase{"read", "Write", false}, SearchCase{"", "P", true}, SearchCase{"0xZZ", "0x50h", false},
        // I2C bytes of a row in Decimal or Binary format
        SearchCase{"80", "80", true}, SearchCase{"0x50", "80", true}, SearchCase{"P", "80", true},
        SearchCase{"8", "80", false}, SearchCase{"80", "01010000b", true},
        SearchCase{"0x50", "01010000b", true}, SearchCase{"0", "00000000b", true},
        SearchCase{"81", "01010000b", false}, SearchCase{"0x12", "1012b", false},
        // hexadecimal digits without a prefix: a value, and a text as well
        SearchCase{"4B", "0x4B", true}, SearchCase{"4b", "0x4B", true}, SearchCase{"4B", "0x4C", false},
        SearchCase{"add", "Address", true}, SearchCase{"ab", "0xAB", true}));

class SigrokSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SigrokSearchTest, Matches) {
    EXPECT_EQ(SigrokAnnotationMatches(GetParam().item, ParseDecodedQuery(GetParam().query)),
              GetParam().matches)
        << GetParam().query << " on " << GetParam().item;
}

// sigrok's texts: hexadecimal digits without a prefix, after a label or alone, or a character.
INSTANTIATE_TEST_SUITE_P(
    Queries, SigrokSearchTest,
    ::testing::Values(SearchCase{"0x4B", "4B", true}, SearchCase{"4B", "4B", true},
                      SearchCase{"75", "4B", true}, SearchCase{"K", "4B", true},
                      SearchCase{"0x4B", "K", true}, SearchCase{"4b", "K", true}, SearchCase{"75", "K", true},
                      SearchCase{"K", "K", true}, SearchCase{"0x4B", "Data write: 4B", true},
                      SearchCase{"4B", "Data write: 4B", true}, SearchCase{"0x50", "Address write: 50", true},
                      SearchCase{"0x4B", "Data write: 4C", false}, SearchCase{"0x4B", "14B0", false},
                      SearchCase{"0x12", "Read: 12 34", true}, SearchCase{"0x34", "Read: 12 34", true},
                      SearchCase{"0x0012", "0x0012", true}, SearchCase{"4", "Data write: 4B", false},
                      // a lone digit is a bit's value, not a character
                      SearchCase{"1", "1", true}, SearchCase{"0x31", "1", false},
                      SearchCase{"write", "Data write: 4B", true},
                      SearchCase{"add", "Address write: 50", true}, SearchCase{"S", "Start", false},
                      SearchCase{"", "Start", true}));

// The result holds positions in the full list, not the items themselves: K is 0x4B, found at 1 and
// 3.
TEST(DecodedSearch, FilterSkipsIdleStretchesAndKeepsOrder) {
    const AnnotationList items{{0, 5, "", AnnotationKind::Idle},
                               Box("0x4B"),
                               Box("0x6F"),
                               Box("0x4B"),
                               {9, 12, "", AnnotationKind::Idle}};
    EXPECT_EQ(FilterAnnotations(items, ParseDecodedQuery("K")), (std::vector<int>{1, 3}));
    // An empty query accepts every box, yet the idle stretches at 0 and 4 stay out.
    EXPECT_EQ(FilterAnnotations(items, ParseDecodedQuery("")), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(FilterAnnotations(items, ParseDecodedQuery("0x00")).empty());
}

}  // namespace
