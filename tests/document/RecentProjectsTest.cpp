// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-projects list: most recent first, no repeats, at most four.
#include <gtest/gtest.h>

#include "document/RecentProjects.h"

namespace {

using Paths = std::vector<std::string>;

// Each test drives a RecentProjects object and compares its whole list, so order, repeats and
// length are checked at once.
TEST(RecentProjects, AddsInFrontMovesRepeatsAndKeepsFour) {
    struct Case {
        Paths added;
        Paths expected;
    };
    const Case cases[] = {
        {{"a"}, {"a"}},
        {{"a", "b"}, {"b", "a"}},
        {{"a", "b", "a"}, {"a", "b"}},
        {{"a", "b", "c", "d", "e"}, {"e", "d", "c", "b"}},
        {{"a", "b", "c", "d", "b"}, {"b", "d", "c", "a"}},
        {{"a", "", "b"}, {"b", "a"}},
    };
    for (const Case& c : cases) {
        // A new list for each case, because entries left from the case before would change the
        // expected order.
        RecentProjects recent;
        for (const std::string& p : c.added) recent.Add(p);
        EXPECT_EQ(recent.Paths(), c.expected);
    }
}

TEST(RecentProjects, StoredListsAreCleanedAndEntriesRemoved) {
    RecentProjects recent;
    // Unlike Add, SetPaths keeps the given order: without the empty path and the second a, the
    // list is a, b, c, d, e, and the limit of four then cuts e.
    recent.SetPaths({"a", "", "a", "b", "c", "d", "e"});
    EXPECT_EQ(recent.Paths(), (Paths{"a", "b", "c", "d"}));
    recent.Remove("b");
    EXPECT_EQ(recent.Paths(), (Paths{"a", "c", "d"}));
    recent.Remove("x");
    EXPECT_EQ(recent.Paths(), (Paths{"a", "c", "d"}));
}

}  // namespace
