// SPDX-License-Identifier: GPL-3.0-or-later
// The capture history: order, its limit of 16, stepping, and an older capture staying shown.
#include <gtest/gtest.h>

#include "document/CaptureHistory.h"

namespace {

CaptureBuffer Numbered(uint64_t n) {
    CaptureBuffer c;
    c.words[0] = n;
    c.RecountSamples();
    return c;
}

uint64_t Shown(const CaptureHistory& h) {
    CaptureBuffer c;
    return h.CopyShown(c) ? c.words[0] : ~uint64_t{0};
}

TEST(CaptureHistory, KeepsTheLastSixteenAndFollowsTheNewest) {
    CaptureHistory h;
    EXPECT_EQ(h.IndicatorText(), "");
    EXPECT_FALSE(h.Previous());
    for (uint64_t n = 1; n <= 20; ++n) h.Add(Numbered(n));
    EXPECT_EQ(h.Count(), kCaptureHistoryDepth);
    EXPECT_EQ(Shown(h), 20u);
    EXPECT_EQ(h.IndicatorText(), "capture 16 of 16");
    EXPECT_FALSE(h.Next());
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(h.Previous());
    EXPECT_EQ(Shown(h), 5u);  // the oldest kept: 1 … 4 went
    EXPECT_FALSE(h.Previous());
    EXPECT_EQ(h.IndicatorText(), "capture 1 of 16");
}

TEST(CaptureHistory, AnOlderCaptureStaysShownAsNewOnesArrive) {
    CaptureHistory h;
    for (uint64_t n = 1; n <= 16; ++n) h.Add(Numbered(n));
    for (int i = 0; i < 3; ++i) h.Previous();
    EXPECT_EQ(Shown(h), 13u);
    h.Add(Numbered(17));
    EXPECT_EQ(Shown(h), 13u);
    EXPECT_EQ(h.IndicatorText(), "capture 12 of 16");
    EXPECT_FALSE(h.ShowingNewest());
    // when the shown one is the oldest that goes, the next oldest is shown
    while (h.Previous()) {
    }
    EXPECT_EQ(Shown(h), 2u);
    h.Add(Numbered(18));
    EXPECT_EQ(Shown(h), 3u);
    h.Next();
    h.Next();
    EXPECT_EQ(Shown(h), 5u);
    h.Clear();
    EXPECT_EQ(h.Count(), 0);
    EXPECT_EQ(Shown(h), ~uint64_t{0});
}

}  // namespace
