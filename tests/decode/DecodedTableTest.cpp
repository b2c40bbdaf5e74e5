// The decoded-data table: boxes of the shown decoded rows in time order with their roles,
// its search and its CSV.
#include <gtest/gtest.h>

#include "decode/CaptureFixture.h"
#include "decode/DecodedTable.h"
#include "document/CLADoc.h"

namespace {

class DecodedTable : public ::testing::Test {
  protected:
    void SetUp() override {
        doc.NewDocumentDefaults();
        fixture::CaptureFixture f;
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
    for (std::size_t i = 1; i < t.size(); ++i) EXPECT_LE(t[i - 1].firstSample, t[i].firstSample);
    EXPECT_EQ(DecodedDecoderText(t[0], doc.decoders), doc.decoders.i2c.name);
}

TEST_F(DecodedTable, ASecondTableDecodesNothingAgain) {
    Table();
    const auto count = doc.decoded.DecodeCount();
    Table();
    EXPECT_EQ(doc.decoded.DecodeCount(), count);
}

TEST_F(DecodedTable, SearchAndItsWrap) {
    const auto t = Table();
    const auto hits = FilterDecodedTable(t, ParseDecodedQuery("ack"));
    ASSERT_EQ(hits, (std::vector<int>{3, 5}));
    EXPECT_EQ(NextDecodedHit(hits, -1), 3);
    EXPECT_EQ(NextDecodedHit(hits, 3), 5);
    EXPECT_EQ(NextDecodedHit(hits, 5), 3);
    EXPECT_EQ(NextDecodedHit({}, 0), -1);
    EXPECT_EQ(FilterDecodedTable(t, ParseDecodedQuery("60")), (std::vector<int>{4}));  // 0x3C
}

TEST_F(DecodedTable, CsvColumns) {
    auto t = Table();
    t.resize(2);
    const std::string csv = DecodedTableCsv(t, doc.decoders, t[0].firstSample, 1e-6);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "time,decoder,channel,first,end,text,role");
    EXPECT_NE(csv.find(",0x50h,address\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("T+0.00ns," + doc.decoders.i2c.name + ",,"), std::string::npos) << csv;
    EXPECT_EQ(DecodedTimeText(t[0], 0, 0.0), std::to_string(t[0].firstSample));
}

}  // namespace
