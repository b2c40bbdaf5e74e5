// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing wires of another tool's capture by name or scope path, and their signals and names.
#include <gtest/gtest.h>

#include "document/WireChoice.h"

namespace {

// Three wires share the name clk at different scopes, while d[0] and B3 are unique names and B3 is
// also the name of a signal. The tests below expect indexes into this list, so inserting or
// reordering entries changes their expected results.
const std::vector<ForeignWire> kWires = {
    {"tb.a.clk", "clk"}, {"tb.b.clk", "clk"}, {"tb.d[0]", "d[0]"}, {"tb.B3", "B3"}, {"tb.x.y.clk", "clk"}};

struct ChoiceCase {
    const char* name;
    std::vector<std::string> wanted;
    std::vector<std::size_t> chosen;  // empty: refused
    const char* why;
};

class WireChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Whether the choice should succeed is derived from the expected indexes, so a case cannot ask for
// success with an empty result. A refused case matches only a part of the error text.
TEST_P(WireChoice, ByPathOrUniqueName) {
    std::vector<std::size_t> chosen;
    std::string error;
    const bool ok = ChooseWires(kWires, GetParam().wanted, chosen, error);
    EXPECT_EQ(ok, !GetParam().chosen.empty()) << error;
    if (ok)
        EXPECT_EQ(chosen, GetParam().chosen);
    else
        EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

// With nothing wanted, all five wires are taken in list order; otherwise the result follows the
// order asked for. In "Twice", the name B3 and the path tb.B3 both lead to index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, WireChoice,
    ::testing::Values(ChoiceCase{"All", {}, {0, 1, 2, 3, 4}, ""},
                      ChoiceCase{"ByPathInTheOrderGiven", {"tb.b.clk", "d[0]", "tb.a.clk"}, {1, 2, 0}, ""},
                      ChoiceCase{"RepeatedName", {"clk"}, {}, "\"clk\" names 3 wires: give the scope path"},
                      ChoiceCase{"Unknown", {"d[1]"}, {}, "no wire is named \"d[1]\""},
                      ChoiceCase{"Empty", {"B3", ""}, {}, "no wire is named \"\""},
                      ChoiceCase{"Twice", {"B3", "tb.B3"}, {}, "chosen twice"}),
    [](const auto& info) { return info.param.name; });

// The limit of 34 applies to the wires taken, not to those on offer: one out of 35 passes, but
// naming all 35 is refused just like naming none.
TEST(WireChoice, MoreThan34AreRefusedUnlessChosen) {
    std::vector<ForeignWire> many;
    for (int i = 0; i < 35; ++i) many.push_back({"s" + std::to_string(i), "s" + std::to_string(i)});
    std::vector<std::size_t> chosen;
    std::string error;
    EXPECT_FALSE(ChooseWires(many, {}, chosen, error));
    EXPECT_NE(error.find("35 one-bit wires, more than the 34 signals"), std::string::npos);
    EXPECT_TRUE(ChooseWires(many, {"s34"}, chosen, error));
    std::vector<std::string> all;
    for (const ForeignWire& w : many) all.push_back(w.name);
    EXPECT_FALSE(ChooseWires(many, all, chosen, error));
}

TEST(WireChoice, SignalsByNameThenFreeInListOrderAndNamesThatTellScopesApart) {
    // Wire 2 comes last on purpose: the results follow the order of this list, not of kWires. So
    // d[0] receives the last free signal, 6, and B3 in third place receives 9.
    const std::vector<std::size_t> chosen = {0, 1, 3, 4, 2};
    // B3 takes its own signal (9); the others ACLK, A0, A1, A2 in list order.
    EXPECT_EQ(PlaceWires(kWires, chosen), (std::vector<int>{0, 2, 9, 4, 6}));
    // Only names that occur more than once get a scope in front, and one level is enough here:
    // tb.x.y.clk becomes y.clk.
    EXPECT_EQ(WireLabels(kWires, chosen),
              (std::vector<std::string>{"a.clk", "b.clk", "B3", "y.clk", "d[0]"}));
    // The empty entry between the commas is kept, so ChooseWires can refuse it as an unknown name.
    EXPECT_EQ(SplitWireList("a,,tb.b"), (std::vector<std::string>{"a", "", "tb.b"}));
}

}  // namespace
