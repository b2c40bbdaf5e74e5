// SPDX-License-Identifier: GPL-3.0-or-later
// The sigrok rows' decoding thread, through a stand-in decoder that the test holds in the
// middle of a decoding: once per capture and settings change, off the calling thread;
// a new request during a decoding cancels it and never hands out its rows; the destructor
// cancels a decoding under way.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sigrok/SigrokRows.h"

namespace {

// Decodes a stack into one row named after its first layer, whose one box carries the
// capture's first word. A held decoding waits until it is released or cancelled.
class StandIn {
  public:
    SigrokRowsDecoder Decoder() {
        SigrokRowsDecoder d;
        d.rowNames = [](const SigrokStack& stack) {
            return std::vector<DecodedResults::SigrokRow>{{stack.layers.at(0).decoder + ": row", {}}};
        };
        d.decode = [this](const CaptureBuffer& capture, double, const SigrokStack& stack,
                          const std::atomic<bool>& cancel) {
            {
                const std::lock_guard lock(mutex_);
                threads_.push_back(std::this_thread::get_id());
            }
            ++started_;
            SigrokDecodeResult r;
            if (stack.layers.at(0).decoder == "refused") {
                r.refused = true;
                r.error = "refused";
                return r;
            }
            while (hold_ && !release_ && !cancel) std::this_thread::yield();
            if (cancel) ++cancelled_;
            r.rows.push_back({stack.layers[0].decoder,
                              "row",
                              "row",
                              {{1, 2, std::to_string(capture.words[0]), AnnotationKind::Box}}});
            return r;
        };
        return d;
    }

    void Hold() { hold_ = true; }
    void Release() { release_ = true; }
    // Returns once `n` decodings have begun.
    void AwaitStarted(int n) const {
        while (started_ < n) std::this_thread::yield();
    }
    int Started() const { return started_; }
    int Cancelled() const { return cancelled_; }
    std::vector<std::thread::id> Threads() {
        const std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    std::atomic<bool> hold_{false};
    std::atomic<bool> release_{false};
    std::atomic<int> started_{0};
    std::atomic<int> cancelled_{0};
    std::mutex mutex_;
    std::vector<std::thread::id> threads_;
};

CaptureBuffer Capture(std::uint64_t first) {
    CaptureBuffer c;
    c.words[0] = first;
    c.hasData = 1;
    return c;
}

std::vector<SigrokStack> Stacks(const std::string& decoder) {
    return {SigrokStack{{SigrokLayer{decoder, {{"rx", "B0"}}}}}};
}

// The single row's name and the text of its box, "" when it has none.
std::pair<std::string, std::string> Only(const SigrokRows::Result& r) {
    if (r.rows.size() != 1) return {"rows: " + std::to_string(r.rows.size()), ""};
    for (const auto& item : r.rows[0].items)
        if (item.kind == AnnotationKind::Box) return {r.rows[0].name, item.text};
    return {r.rows[0].name, ""};
}

using Row = std::pair<std::string, std::string>;

TEST(SigrokRows, DecodesOncePerCaptureAndSettingsOffTheCallingThread) {
    StandIn standIn;
    SigrokRows rows(standIn.Decoder());
    std::atomic<int> ready{0};
    rows.SetOnReady([&] { ++ready; });
    const struct {
        std::uint64_t capture;
        double period;
        const char* decoder;
        bool decodes;
    } steps[] = {
        {7, 1e-6, "uart", true}, {7, 1e-6, "uart", false}, {7, 2e-6, "uart", true},
        {7, 2e-6, "spi", true},  {8, 2e-6, "spi", true},   {8, 2e-6, "spi", false},
    };
    int decodings = 0;
    for (const auto& step : steps) {
        rows.Request(Capture(step.capture), step.period, Stacks(step.decoder));
        rows.Wait();
        decodings += step.decodes ? 1 : 0;
        EXPECT_EQ(standIn.Started(), decodings) << step.decoder << " " << step.capture;
        auto result = rows.Take();
        ASSERT_EQ(result.has_value(), step.decodes);
        if (!result) continue;
        EXPECT_EQ(Only(*result), Row(std::string(step.decoder) + ": row", std::to_string(step.capture)));
        EXPECT_EQ(result->capture.words[0], step.capture);
        EXPECT_FALSE(rows.Take());  // once
    }
    for (const auto& id : standIn.Threads()) EXPECT_NE(id, std::this_thread::get_id());
    while (ready < decodings) std::this_thread::yield();  // each decoding said it was ready
}

// A stack refused before decoding keeps its rows' places, idle over the whole capture.
TEST(SigrokRows, RefusedStackGivesIdleRowsAndItsMessage) {
    StandIn standIn;
    SigrokRows rows(standIn.Decoder());
    rows.Request(Capture(1), 1e-6, Stacks("refused"));
    rows.Wait();
    const auto result = rows.Take();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->rows.size(), 1u);
    EXPECT_EQ(result->rows[0].name, "refused: row");
    EXPECT_EQ(result->rows[0].items, (AnnotationList{{0, kCaptureWords, "", AnnotationKind::Idle}}));
    EXPECT_EQ(result->error, "refused");
}

struct Change {
    const char* name;
    std::uint64_t capture;
    const char* decoder;
};

class ChangeDuringDecoding : public ::testing::TestWithParam<Change> {};

// The decoding under way is cancelled and its rows are never handed out, nor rows decoded
// for the older request and not yet taken; the newer request's rows follow.
TEST_P(ChangeDuringDecoding, CancelsItAndHandsOutOnlyTheNewRows) {
    StandIn standIn;
    SigrokRows rows(standIn.Decoder());
    std::atomic<int> ready{0};
    rows.SetOnReady([&] { ++ready; });
    rows.Request(Capture(1), 1e-6, Stacks("uart"));
    rows.Wait();  // decoded, not taken
    standIn.Hold();
    rows.Request(Capture(2), 1e-6, Stacks("uart"));
    standIn.AwaitStarted(2);
    EXPECT_FALSE(rows.Take());  // neither the first rows nor the held ones

    rows.Request(Capture(GetParam().capture), 1e-6, Stacks(GetParam().decoder));
    standIn.Release();
    rows.Wait();
    const auto result = rows.Take();
    ASSERT_TRUE(result);
    EXPECT_EQ(Only(*result),
              Row(std::string(GetParam().decoder) + ": row", std::to_string(GetParam().capture)));
    EXPECT_EQ(result->capture.words[0], GetParam().capture);
    EXPECT_EQ(standIn.Started(), 3);
    EXPECT_EQ(standIn.Cancelled(), 1);
    EXPECT_FALSE(rows.Take());
    while (ready < 2) std::this_thread::yield();  // the first and the last, not the cancelled one
    rows.Request(Capture(GetParam().capture), 1e-6, Stacks(GetParam().decoder));  // the same: nothing
    rows.Wait();
    EXPECT_EQ(ready, 2);
}

INSTANTIATE_TEST_SUITE_P(Sigrok, ChangeDuringDecoding,
                         ::testing::Values(Change{"Settings", 2, "spi"}, Change{"Capture", 3, "uart"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No stacks any more: the decoding under way is cancelled and the rows are none at once.
TEST(SigrokRows, NoStacksDuringDecodingGiveNoRows) {
    StandIn standIn;
    SigrokRows rows(standIn.Decoder());
    standIn.Hold();
    rows.Request(Capture(1), 1e-6, Stacks("uart"));
    standIn.AwaitStarted(1);
    rows.Request(Capture(1), 1e-6, {});
    rows.Wait();
    const auto result = rows.Take();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->rows.empty());
    EXPECT_FALSE(rows.Take());
}

// Without the cancel the destructor would wait for a decoding that never ends.
TEST(SigrokRows, ShutdownDuringDecodingCancelsIt) {
    StandIn standIn;
    standIn.Hold();
    {
        SigrokRows rows(standIn.Decoder());
        rows.Request(Capture(1), 1e-6, Stacks("uart"));
        standIn.AwaitStarted(1);
    }
    EXPECT_EQ(standIn.Cancelled(), 1);
}

}  // namespace
