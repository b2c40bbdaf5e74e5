// SPDX-License-Identifier: GPL-3.0-or-later
// The byte layout of project files: offsets, round trips, length and count checks, names.
#include <gtest/gtest.h>

#include <cstring>

#include "document/NameField.h"
#include "document/ProjectRecord.h"

namespace {

// Puts four bytes together, lowest first. The top byte is cast first, since shifting a value of
// 128 or more by 24 would overflow a signed int. There is no bounds check: the caller must make
// sure that off + 3 is inside the vector.
uint32_t U32At(const std::vector<uint8_t>& b, size_t off) {
    return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
}

// Fills the record with values chosen to expose mistakes: differing bytes in the words, negative
// positions, a name outside ASCII, and 0xFF for positions that name no bus. The other tests depend
// on its counts: two buses, two items, three marks and two measurements.
ProjectRecord Sample() {
    ProjectRecord p;
    // The product wraps for larger indexes, which is well defined for unsigned values. Each word
    // still differs from the others, so words out of order would be noticed.
    for (size_t i = 0; i < p.words.size(); ++i) p.words[i] = 0x0102030405060708ull * (i + 1);
    p.waveBackColour = 0x00112233;
    p.newRowColour = 0x00445566;
    p.showGrid = 1;
    p.showMark = 1;
    p.cursor = -7;
    p.compressed = 1;
    p.buses = {{0x3FFFFFFFFull, "AllBus", 1, 0, 1}, {4, "A0", 0, 1, 2}};
    for (int i = 0; i < kSignalCount; ++i) p.signalNames[i] = DefaultSignalName(i);
    p.items = {{0, 1, 3, 69, 1, 0x00FFFF00}, {0, 0xFF, 0, 23, 0, 0x12345678}};
    p.externalClock = 1;
    p.externalSource = 1;
    p.rateIndex = 17;
    p.levelIndex[0] = 3;
    p.levelVolts[0] = 1.75f;
    p.levelIndex[1] = 10;
    p.levelVolts[1] = -2.5f;
    p.runMode = 2;
    p.marks = {{1004, 0x00FFFF00, "M1"}, {-5, 0x000000FF, "Ünïcødé"}, {7, 1, "M3"}};
    p.measurements = {{2, -1, 0, 0}, {0, 1, 3, 33}};
    p.triggerType = 6;
    p.preTriggerPercent = 100;
    p.combination = 3;
    p.trigger[0] = {1, 8, 1, 1, 0, 0x2A, 0x10, 3, 1, -1, 1234567, 2, 1, 1, 0x2A, 2};
    // Unit B takes the extremes: the last signal, 33, all bits set in the maximum, and 0xFF for
    // both bus positions.
    p.trigger[1] = {0, 33, 3, 0, 0xFF, ~0ull, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0};
    return p;
}

}  // namespace

TEST(ProjectRecord, DefaultShapeIs17359Bytes) {
    EXPECT_EQ(ProjectLengthFor(1, 1, 2, 2), 17359u);
}

TEST(ProjectRecord, FixedOffsets) {
    ProjectRecord p = Sample();
    const std::vector<uint8_t> b = EncodeProjectRecord(p);
    ASSERT_EQ(b.size(), ProjectLengthFor(2, 2, 3, 2));
    EXPECT_EQ(b[0], 0x4B);
    EXPECT_EQ(b[1], 0x00);
    EXPECT_EQ(b[2], 0x6F);
    EXPECT_EQ(b[3], 0x00);
    // The length field counts the whole file, including itself and the four bytes before it.
    EXPECT_EQ(U32At(b, 4), b.size());
    EXPECT_EQ(U32At(b, 8), 0x05060708u);  // word 0, low half first
    // The samples start at byte 8 and take 2048 words of 8 bytes, so the next field is at 8 +
    // 16384 = 16392.
    EXPECT_EQ(U32At(b, 16392), 0x00112233u);
    EXPECT_EQ(U32At(b, 16396), 0x00445566u);
    EXPECT_EQ(b[16400], 1);
    EXPECT_EQ(b[16401], 0);
    // The cursor is signed and stored in two's complement, so -7 reads back as 0xFFFFFFF9.
    EXPECT_EQ(U32At(b, 16404), static_cast<uint32_t>(-7));
    EXPECT_EQ(b[16408], 1);
    EXPECT_EQ(b[16409], 2);
    // First bus name field right after its mask.
    EXPECT_EQ(b[16410 + 8], 'A');
    EXPECT_EQ(b[16410 + 9], 0);
    // Signal names start after the bus records.
    EXPECT_EQ(b[16410 + 62], 'A');
    // Two bus records of 31 bytes give the 62. The further 2 steps over one UTF-16 unit to the
    // second letter of the first signal name.
    EXPECT_EQ(b[16410 + 62 + 2], 'C');
    // Item count right after the 34 names.
    EXPECT_EQ(b[16410 + 62 + 680], 2);
    // The two trigger records end the file: unit B's data bus at byte 4, relative bus at 41.
    EXPECT_EQ(b[b.size() - 51 + 4], 0xFF);
    EXPECT_EQ(b[b.size() - 51 + 41], 0xFF);
    // Each trigger record is 51 bytes and unit B is last, so unit A starts 102 bytes before the
    // end.
    EXPECT_EQ(b[b.size() - 51 - 51 + 41], 1);
}

// Every field of a trigger condition record at its byte: a swap of two fields of the same
// width would survive a round trip, so the positions are checked one by one.
TEST(ProjectRecord, TriggerConditionRecordLayout) {
    // The three wide values each repeat a digit of their own, so a swapped or shifted field shows
    // at once.
    ProjectRecord p;
    p.trigger[0] = {1,
                    8,
                    2,
                    1,
                    3,
                    0x1111111111111111ull,
                    0x2222222222222222ull,
                    3,
                    1,
                    -2,
                    7,
                    2,
                    1,
                    4,
                    0x3333333333333333ull,
                    2};
    p.triggerType = 5;
    // This is above 100 percent on purpose. The encoder doesn't clamp, and two different bytes
    // reveal the order in which they are stored.
    p.preTriggerPercent = 0x0102;
    p.combination = 3;
    const std::vector<uint8_t> b = EncodeProjectRecord(p);
    // Counting back from the end keeps the offsets independent of how many buses, items, marks and
    // measurements come before.
    const size_t a = b.size() - 2 * 51;
    // The four bytes before unit A: trigger type, pre-trigger (u16), combination.
    EXPECT_EQ(b[a - 4], 5);
    EXPECT_EQ(b[a - 3], 0x02);
    EXPECT_EQ(b[a - 2], 0x01);
    EXPECT_EQ(b[a - 1], 3);
    auto u64 = [&](size_t off) {
        uint64_t v = 0;
        // Rebuilds the value from its lowest byte up. The cast comes before the shift because a
        // plain int could not be shifted by as much as 56.
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(b[a + off + i]) << (8 * i);
        return v;
    };
    EXPECT_EQ(b[a + 0], 1);                         // edgeEnable
    EXPECT_EQ(b[a + 1], 8);                         // edgeSignal
    EXPECT_EQ(b[a + 2], 2);                         // edgeType
    EXPECT_EQ(b[a + 3], 1);                         // dataEnable
    EXPECT_EQ(b[a + 4], 3);                         // data bus position
    EXPECT_EQ(u64(5), 0x1111111111111111ull);       // dataMax
    EXPECT_EQ(u64(13), 0x2222222222222222ull);      // dataMin
    EXPECT_EQ(b[a + 21], 3);                        // dataCompare
    EXPECT_EQ(b[a + 22], 1);                        // durationEnable
    EXPECT_EQ(u64(23), static_cast<uint64_t>(-2));  // durationLimitMax, sign-extended
    EXPECT_EQ(u64(31), 7u);                         // durationLimitMin
    EXPECT_EQ(b[a + 39], 2);                        // durationCompare
    EXPECT_EQ(b[a + 40], 1);                        // relativeEnable
    EXPECT_EQ(b[a + 41], 4);                        // relative bus position
    EXPECT_EQ(u64(42), 0x3333333333333333ull);      // relativeValue
    EXPECT_EQ(b[a + 50], 2);                        // relativePosition
}

TEST(ProjectRecord, RoundTripKeepsEveryField) {
    const ProjectRecord p = Sample();
    const std::vector<uint8_t> b = EncodeProjectRecord(p);
    ProjectRecord q;
    // This has to be an assertion that stops the test, since the checks below index into the
    // decoded lists.
    ASSERT_EQ(DecodeProjectRecord(b.data(), b.size(), q), ProjectDecodeError::kNone);
    EXPECT_EQ(q.words, p.words);
    EXPECT_EQ(q.cursor, -7);
    ASSERT_EQ(q.buses.size(), 2u);
    EXPECT_EQ(q.buses[0].mask, 0x3FFFFFFFFull);
    EXPECT_EQ(q.buses[0].name, "AllBus");
    EXPECT_EQ(q.buses[0].order, 1);
    EXPECT_EQ(q.buses[0].format, 1);
    EXPECT_EQ(q.signalNames[33], "B15");
    ASSERT_EQ(q.items.size(), 2u);
    EXPECT_EQ(q.items[0].height, 69);
    EXPECT_EQ(q.items[0].channel, 3);
    // Decoding keeps 0xFF as it is. Turning it into a bus or dropping the row is left to the step
    // that fills a document.
    EXPECT_EQ(q.items[1].busPosition, 0xFF);
    EXPECT_EQ(q.items[1].colour, 0x12345678u);
    EXPECT_EQ(q.rateIndex, 17u);
    EXPECT_EQ(q.levelVolts[1], -2.5f);
    EXPECT_EQ(q.runMode, 2u);
    ASSERT_EQ(q.marks.size(), 3u);
    EXPECT_EQ(q.marks[1].name, "Ünïcødé");
    EXPECT_EQ(q.marks[1].position, -5);
    ASSERT_EQ(q.measurements.size(), 2u);
    EXPECT_EQ(q.measurements[0].fromMark, 2);
    EXPECT_EQ(q.measurements[0].toMark, -1);
    EXPECT_EQ(q.measurements[1].signal, 33);
    EXPECT_EQ(q.triggerType, 6);
    EXPECT_EQ(q.preTriggerPercent, 100);
    EXPECT_EQ(q.combination, 3);
    EXPECT_EQ(q.trigger[0].relativeValue, 0x2Au);
    EXPECT_EQ(q.trigger[0].durationLimitMax, -1);
    EXPECT_EQ(q.trigger[0].durationLimitMin, 1234567);
    EXPECT_EQ(q.trigger[0].relativePosition, 2);
    EXPECT_EQ(q.trigger[1].dataMax, ~0ull);
    EXPECT_EQ(q.trigger[1].dataBusPosition, 0xFF);
    // Encoding the decoded record again also covers fields that have no check of their own above.
    EXPECT_EQ(EncodeProjectRecord(q), b);
}

TEST(ProjectRecord, LengthMustMatchFileSize) {
    const std::vector<uint8_t> b = EncodeProjectRecord(Sample());
    ProjectRecord q;
    EXPECT_EQ(DecodeProjectRecord(b.data(), b.size() - 1, q), ProjectDecodeError::kLengthMismatch);
    std::vector<uint8_t> longer = b;
    longer.push_back(0);
    EXPECT_EQ(DecodeProjectRecord(longer.data(), longer.size(), q), ProjectDecodeError::kLengthMismatch);
    // Three bytes are too few to hold the length field at bytes 4 to 7, so the size has to be
    // checked before that field is read.
    EXPECT_EQ(DecodeProjectRecord(b.data(), 3, q), ProjectDecodeError::kLengthMismatch);
    EXPECT_EQ(DecodeProjectRecord(b.data(), 0, q), ProjectDecodeError::kLengthMismatch);
}

TEST(ProjectRecord, CountsThatDoNotFitTheLengthAreRefused) {
    const std::vector<uint8_t> good = EncodeProjectRecord(Sample());
    const size_t busCount = 16409;
    // Two bus records and the 34 names come first, which puts the item count at 16410 + 62 + 680 =
    // 17152.
    const size_t itemCount = 16410 + 2 * 31 + 680;
    struct {
        size_t offset;
        uint8_t value;
    } cases[] = {{busCount, 3}, {busCount, 255}, {busCount, 1}, {itemCount, 200}, {itemCount, 0}};
    for (const auto& c : cases) {
        std::vector<uint8_t> b = good;
        b[c.offset] = c.value;
        ProjectRecord q;
        EXPECT_EQ(DecodeProjectRecord(b.data(), b.size(), q), ProjectDecodeError::kCountsMismatch)
            << c.offset << "=" << int(c.value);
    }
    // A length field that matches a tiny file.
    std::vector<uint8_t> tiny(good.begin(), good.begin() + 100);
    // The length field now says 100, which matches the real size. The length check passes, and the
    // refusal has to come from the next one, as the data ends inside the sample words.
    tiny[4] = 100;
    tiny[5] = tiny[6] = tiny[7] = 0;
    ProjectRecord q;
    EXPECT_EQ(DecodeProjectRecord(tiny.data(), tiny.size(), q), ProjectDecodeError::kCountsMismatch);
}

TEST(NameField, CutsAtNineUnitsWithoutSplittingPairs) {
    // A field has ten units and the last is kept for the terminator, leaving nine. Eight letters
    // and a pair need ten, so the whole pair is dropped; seven letters and a pair need exactly
    // nine and fit. A replaced bad byte does not count as a cut.
    const struct {
        const char* in;
        const char* out;
        bool cut;
    } cases[] = {
        {"", "", false},
        {"ABCDEFGHI", "ABCDEFGHI", false},
        {"ABCDEFGHIJ", "ABCDEFGHI", true},
        {"ABCDEFGH\xF0\x9F\x98\x80", "ABCDEFGH", true},  // a pair does not fit at unit 9
        {"ABCDEFG\xF0\x9F\x98\x80", "ABCDEFG\xF0\x9F\x98\x80", false},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87", false},
        {"A\xFF"
         "B",
         "A\xEF\xBF\xBD"
         "B",
         false},  // a bad byte becomes U+FFFD
    };
    for (const auto& c : cases) {
        uint8_t f[kNameFieldBytes];
        // The field starts out full of 0xAA, so the zeros expected after the name must have been
        // written by the encoder.
        std::memset(f, 0xAA, sizeof f);
        EXPECT_EQ(EncodeNameField(c.in, f), c.cut) << c.in;
        EXPECT_EQ(DecodeNameField(f), c.out) << c.in;
        // Each unit takes two bytes, so for ABCDEFGHI the zeros are expected from byte 18 to the
        // end.
        const size_t units = Utf16Length(c.out);
        for (size_t i = 2 * units; i < kNameFieldBytes; ++i) EXPECT_EQ(f[i], 0) << c.in << " byte " << i;
    }
}

TEST(NameField, DamagedFieldsDecodeSafely) {
    uint8_t f[kNameFieldBytes];
    for (size_t i = 0; i < kNameFieldUnits; ++i) {  // no terminator: all ten units
        f[2 * i] = static_cast<uint8_t>('a' + i);
        f[2 * i + 1] = 0;
    }
    // All ten letters come back, one more than the encoder would ever store, so decoding stops at
    // the end of the field even when no terminator is found.
    EXPECT_EQ(DecodeNameField(f), "abcdefghij");
    f[0] = 0x00;
    f[1] = 0xD8;  // lone high surrogate
    // The unit is now 0xD800 and the b after it can't complete a pair, so it decodes to U+FFFD,
    // which is three bytes in UTF-8.
    EXPECT_EQ(DecodeNameField(f).substr(0, 3), "\xEF\xBF\xBD");
}
