// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data table: boxes of the shown decoded rows in time order with their roles,
// its search and its CSV.
#include <gtest/gtest.h>

#include "decode/AnnotationPrint.h"
#include "decode/CaptureFixture.h"
#include "decode/DecodedTable.h"
#include "decode/DecoderSet.h"
#include "document/CLADoc.h"

namespace {

// Checks the table of decoded boxes against a generated I2C transfer. Before each test SetUp()
// gives a document its defaults, copies the transfer's words into its capture and switches the I2C
// decoder on. Table() then builds the rows from what the document holds at that moment, so a
// change made to doc shows in the next call. The last two tests also hand finished sigrok rows to
// doc.decoded, after DecoderSet::SetSigrokRows has been told how many there are.
class DecodedTable : public ::testing::Test {
  protected:
    void SetUp() override {
        doc.NewDocumentDefaults();
        fixture::CaptureFixture f;
        // The address takes the upper seven bits: 0x50 << 1 is 0xA0, whose low bit 0 means write.
        // The table therefore shows "0x50h" and "Write" as separate boxes.
        fixture::I2CWriter(f, 0, 2, 100, 40).Start().Byte(0x50 << 1).Byte(0x3C).Stop();
        doc.Capture().Edit([&](CaptureBuffer& c) { c.words = f.buffer.words; });
        doc.SetDecoderEnabled(kDecoderI2C, 1);
    }
    std::vector<DecodedTableRow> Table() {
        return BuildDecodedTable(doc.Capture().Snapshot(), doc.decoders, doc.rows, doc.decoded,
                                 doc.hardware.SamplePeriod());
    }
    CLADoc doc;
};

TEST_F(DecodedTable, I2CBoxesInTimeOrderWithTheirRoles) {
    const auto t = Table();
    std::vector<std::string> texts, roles;
    for (const auto& r : t) {
        texts.push_back(r.text);
        roles.push_back(DecodedRoleText(r));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"S", "0x50h", "Write", "ACK", "0x3Ch", "ACK", "P"}));
    EXPECT_EQ(roles, (std::vector<std::string>{"", "address", "", "", "data", "", ""}));
    // Two boxes may start at the same sample, so only a step backwards fails.
    for (std::size_t i = 1; i < t.size(); ++i) EXPECT_LE(t[i - 1].firstSample, t[i].firstSample);
    EXPECT_EQ(DecodedDecoderText(t[0], doc.decoders), doc.decoders.i2c.name);
}

TEST_F(DecodedTable, ASecondTableDecodesNothingAgain) {
    Table();
    // Counted after the first build, which may decode; the second build sees the same capture and
    // settings and must reuse those results.
    const auto count = doc.decoded.DecodeCount();
    Table();
    EXPECT_EQ(doc.decoded.DecodeCount(), count);
}

TEST_F(DecodedTable, SearchAndItsWrap) {
    const auto t = Table();
    const auto hits = FilterDecodedTable(t, ParseDecodedQuery("ack"));
    // Hits are row indices, here of the two "ACK" boxes, found although the query is in lower
    // case.
    ASSERT_EQ(hits, (std::vector<int>{3, 5}));
    // -1 starts the search before the first row. From the last hit, 5, it wraps to 3, and without
    // hits the answer is -1.
    EXPECT_EQ(NextDecodedHit(hits, -1), 3);
    EXPECT_EQ(NextDecodedHit(hits, 3), 5);
    EXPECT_EQ(NextDecodedHit(hits, 5), 3);
    EXPECT_EQ(NextDecodedHit({}, 0), -1);
    // The query is read as decimal too: 60 is 3 * 16 + 12.
    EXPECT_EQ(FilterDecodedTable(t, ParseDecodedQuery("60")), (std::vector<int>{4}));  // 0x3C
}

TEST_F(DecodedTable, CsvColumns) {
    auto t = Table();
    t.resize(2);
    const std::string csv = DecodedTableCsv(t, doc.decoders, t[0].firstSample, 1e-6);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "time,decoder,channel,first,end,text,role");
    EXPECT_NE(csv.find(",0x50h,address\r\n"), std::string::npos) << csv;
    // Times count from the third argument, here the first row's own start, hence zero. I2C leaves
    // the channel column empty.
    EXPECT_NE(csv.find("T+0.00ns," + doc.decoders.i2c.name + ",,"), std::string::npos) << csv;
    // With a sample period of 0.0 the sample number stands in place of a time.
    EXPECT_EQ(DecodedTimeText(t[0], 0, 0.0), std::to_string(t[0].firstSample));
}

// The sigrok rows decoded off the user-interface thread join the table, its search and CSV,
// named "decoder: row"; rows decoded from another capture are not listed.
TEST_F(DecodedTable, SigrokRowsAreListedSearchedAndExported) {
    DecoderSet::SetSigrokRows(2, doc.rows);
    const CaptureBuffer capture = doc.Capture().Snapshot();
    std::vector<DecodedResults::SigrokRow> rows = {
        {"uart: RX data", {IdleItem(0, 30), BoxItem(30, 40, "4B"), IdleItem(40, kCaptureWords)}},
        {"uart: RX warnings", {IdleItem(0, 5), BoxItem(5, 9, "Frame error"), IdleItem(9, kCaptureWords)}}};
    doc.decoded.SetSigrokRows(rows);  // names only, nothing decoded yet
    EXPECT_EQ(Table().size(), 7u);
    doc.decoded.SetSigrokRows(rows, capture);
    const auto t = Table();
    ASSERT_EQ(t.size(), 9u);
    // Sorted by time across the rows: sample 5 comes before 30, though the warnings row was given
    // second.
    EXPECT_EQ(t[0].text, "Frame error");
    EXPECT_EQ(DecodedDecoderText(t[0], doc.decoders), "uart: RX warnings");
    EXPECT_EQ(t[1].text, "4B");
    EXPECT_EQ(t[1].firstSample, 30);
    EXPECT_EQ(FilterDecodedTable(t, ParseDecodedQuery("frame")), std::vector<int>{0});
    EXPECT_EQ(FilterDecodedTable(t, ParseDecodedQuery("4b")), std::vector<int>{1});
    EXPECT_EQ(FilterDecodedTable(t, ParseDecodedQuery("0x4B")), std::vector<int>{1});
    const std::string csv = DecodedTableCsv(t, doc.decoders, 0, 1e-6);
    EXPECT_NE(csv.find(",uart: RX data,,30,40,4B,\r\n"), std::string::npos) << csv;

    CaptureBuffer other = capture;
    // One flipped bit makes this a different capture from the document's, so only the seven I2C
    // boxes remain.
    other.words[0] ^= 1;
    doc.decoded.SetSigrokRows(rows, other);
    EXPECT_EQ(Table().size(), 7u);
}

// A value typed as for the built-in rows finds it in the sigrok texts that show it: uart's
// "4B" and "K", i2c's "Data write: 4B"; the built-in rows are searched as before beside them.
TEST_F(DecodedTable, SigrokTextsAreSearchedByValue) {
    DecoderSet::SetSigrokRows(3, doc.rows);
    std::vector<DecodedResults::SigrokRow> rows = {
        {"uart: RX data",
         {IdleItem(0, 30), BoxItem(30, 40, "4B"), IdleItem(40, 50), BoxItem(50, 60, "K"),
          IdleItem(60, kCaptureWords)}},
        {"i2c: Address/data",
         {IdleItem(0, 60), BoxItem(60, 70, "Data write: 4B"), BoxItem(70, 80, "Address write: 50"),
          IdleItem(80, kCaptureWords)}},
        {"uart: RX bits", {IdleItem(0, 80), BoxItem(80, 81, "1"), IdleItem(81, kCaptureWords)}}};
    doc.decoded.SetSigrokRows(rows, doc.Capture().Snapshot());
    const auto t = Table();
    const auto found = [&](const char* query) {
        std::vector<std::string> texts;
        for (int i : FilterDecodedTable(t, ParseDecodedQuery(query))) {
            // A negative index would turn into a huge one in the cast below.
            EXPECT_GE(i, 0);
            texts.push_back(t.at(static_cast<std::size_t>(i)).text);
        }
        return texts;
    };
    // 0x4B is 4 * 16 + 11 = 75, the character code of "K", so all five spellings must find the
    // same three boxes, in time order.
    const std::vector<std::string> k{"4B", "K", "Data write: 4B"};
    for (const char* query : {"0x4B", "4B", "4b", "75", "K"}) EXPECT_EQ(found(query), k) << query;
    // 0x50 is also the code of "P", yet the built-in stop box "P" is not a hit.
    EXPECT_EQ(found("0x50"), (std::vector<std::string>{"Address write: 50", "0x50h"}));
    EXPECT_EQ(found("write"), (std::vector<std::string>{"Data write: 4B", "Address write: 50", "Write"}));
    EXPECT_EQ(found("0x31"), std::vector<std::string>{});  // the bit "1" is no character
    EXPECT_EQ(found("1"), std::vector<std::string>{"1"});
}

}  // namespace
