// SPDX-License-Identifier: GPL-3.0-or-later
// SearchLA: retries, the location table, the zero location, more than 16 instruments.
#include <gtest/gtest.h>

#include <numeric>

#include "probelink/ProbeLinkFixture.h"

namespace probelink::testing {
namespace {

// Runs SearchLA against scripted USB listings and checks the results through the exports that take
// an instrument index. Each test installs its own backend, calls Search(), and then uses LACheck
// or another export to see which location an index leads to. The recorded calls show what was
// really opened, so they are cleared after the search where the first entry matters. TearDown
// uninstalls the backend, so no script carries over into the next test.
class InstrumentSearchTest : public ::testing::Test {
  protected:
    void TearDown() override { InstallBackend(nullptr); }

    std::int32_t Search() {
        // The marker fills all 32 slots, so a slot the search did not write can be told from a
        // reported location.
        std::fill(std::begin(found), std::end(found), 0xDEADBEEF);
        count = -1;
        EXPECT_EQ(SearchLA(&count, found), 1);
        return count;
    }

    std::int32_t count = -1;
    std::uint32_t found[32] = {};
};

struct RetryCase {
    int failures;
    int expectedCalls;
    int expectedCount;
};

class SearchRetryTest : public InstrumentSearchTest, public ::testing::WithParamInterface<RetryCase> {};

// A listing that never succeeds still makes SearchLA return 1; only the count of 0 tells. With
// 1000 failures, call 1001 is the last one allowed and still finds both instruments.
TEST_P(SearchRetryTest, RetriesUntilListingSucceedsOrThe1001stCall) {
    auto script = InstallScriptedBackend({0x11, 0x22});
    script->listFailures = GetParam().failures;
    EXPECT_EQ(Search(), GetParam().expectedCount);
    EXPECT_EQ(script->listCalls, GetParam().expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(Failures, SearchRetryTest,
                         ::testing::Values(RetryCase{0, 1, 2}, RetryCase{5, 6, 2}, RetryCase{1000, 1001, 2},
                                           RetryCase{-1, 1001, 0}));

TEST_F(InstrumentSearchTest, ZeroLocationIsRememberedAs0xFFFF) {
    auto script = InstallScriptedBackend({0x10, 0, 0x30});
    ASSERT_EQ(Search(), 3);
    EXPECT_EQ(found[0], 0x10u);
    EXPECT_EQ(found[1], 0xFFFFu);
    EXPECT_EQ(found[2], 0x30u);
    EXPECT_EQ(found[3], 0xDEADBEEFu);  // the caller's array beyond the count is untouched
    script->calls.clear();
    // Index 1 is opened by the remembered 65535, not by the 0 that the listing gave.
    EXPECT_EQ(LACheck(1), 1);
    EXPECT_EQ(script->calls.front(), "open 65535");
}

TEST_F(InstrumentSearchTest, MoreThanSixteenKeepsTheFirstSixteen) {
    std::vector<std::uint32_t> many(20);
    std::iota(many.begin(), many.end(), 100u);
    auto script = InstallScriptedBackend(many);
    ASSERT_EQ(Search(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(found[i], 100u + i);
    EXPECT_EQ(found[16], 0xDEADBEEFu);
    script->calls.clear();
    // Index 15 is the last one kept: 100 + 15 = 115. Index 16 was listed but has no entry.
    EXPECT_EQ(LACheck(15), 1);
    EXPECT_EQ(script->calls.front(), "open 115");
    EXPECT_EQ(LACheck(16), 0);
}

TEST_F(InstrumentSearchTest, IndexNamesTheListedOrder) {
    auto script = InstallScriptedBackend({7, 9});
    ASSERT_EQ(Search(), 2);
    script->unopenable.insert(7);
    EXPECT_EQ(LACheck(0), 0);
    EXPECT_EQ(LACheck(1), 1);
}

TEST_F(InstrumentSearchTest, SearchResetsTheImageSoTheNextFlushSendsAll) {
    auto script = InstallScriptedBackend({1});
    script->responder = EchoAcknowledge;
    ASSERT_EQ(Search(), 1);
    ASSERT_EQ(LASetSampleRate(0, 4, 0, 0), 1);
    // Cleared so that the count below covers only the flush after the second search.
    script->writes.clear();
    ASSERT_EQ(Search(), 1);
    for (int r = 0; r < kRegisterCount; ++r) EXPECT_EQ(State().image.Get(r), 0u) << r;
    ASSERT_EQ(LASetSampleRate(0, 4, 0, 0), 1);
    // The setting is the same as before, yet all registers go out: 80 byte writes at five per
    // register make 16 registers.
    EXPECT_EQ(RegisterWrites(script->writes).size(), 80u);
}

TEST_F(InstrumentSearchTest, NoInstrumentThenEveryExportFails) {
    auto script = InstallScriptedBackend({});
    ASSERT_EQ(Search(), 0);
    EXPECT_EQ(LACheck(0), 0);
    std::uint16_t word = 5;
    EXPECT_EQ(LAReadEE(0, 0, &word), 0);
    // A failed read leaves the caller's word as it was.
    EXPECT_EQ(word, 5);
    EXPECT_EQ(script->opens, 0);
}

}  // namespace
}  // namespace probelink::testing
