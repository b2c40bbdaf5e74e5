// SPDX-License-Identifier: GPL-3.0-or-later
// The shared capture: snapshots are whole captures, and every change keeps the counts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/SharedCapture.h"

namespace {

// Capture n: every word n; odd captures compressed, each pair then n + 1 samples long.
CaptureBuffer NumberedCapture(uint64_t n) {
    CaptureBuffer c;
    // The words, the flag and the trigger all follow from n, so a snapshot that mixes two captures
    // shows up as a disagreement between them.
    c.words.fill(n);
    c.compressed = static_cast<int32_t>(n & 1);
    c.triggerSample = static_cast<int64_t>(n);
    c.RecountSamples();
    return c;
}

TEST(SharedCapture, SnapshotDuringPublishingIsNeverMixed) {
    SharedCapture shared;
    shared.Publish(NumberedCapture(0));
    constexpr uint64_t kCaptures = 400;
    std::atomic<bool> done{false};
    std::thread acquisition([&] {
        for (uint64_t n = 1; n <= kCaptures; ++n) {
            // Odd captures are published whole and even ones are edited in place, so the reader
            // competes with both ways of changing the shared capture.
            if (n % 2)
                shared.Publish(NumberedCapture(n));
            else
                shared.Edit([n](CaptureBuffer& c) {
                    // The edit does not recount; the reader's check of SampleCount relies on Edit
                    // doing so.
                    c.words.fill(n);
                    c.compressed = 0;
                    c.triggerSample = static_cast<int64_t>(n);
                });
        }
        done = true;
    });
    int snapshots = 0;
    // The second condition ensures at least one checked snapshot even if the thread finishes
    // first.
    while (!done || snapshots == 0) {
        const CaptureBuffer shot = shared.Snapshot();
        const uint64_t n = shot.words[0];
        ASSERT_EQ(shot.triggerSample, static_cast<int64_t>(n));
        ASSERT_EQ(shot.compressed, static_cast<int32_t>(n & 1)) << n;
        for (uint64_t w : shot.words) ASSERT_EQ(w, n);
        // Capture 3, for example, has 1024 pairs of 4 samples, 4096 in all; an even capture has
        // one sample per word, 2048.
        ASSERT_EQ(shot.SampleCount(), n & 1 ? kCapturePairs * static_cast<int64_t>(n + 1) : kCaptureWords);
        ++snapshots;
    }
    // After the join the last change is surely in place: capture 400, made by an edit.
    acquisition.join();
    EXPECT_EQ(shared.Snapshot().words[kCaptureWords - 1], kCaptures);
}

// Every field reader takes the owner's lock: read while captures of other lengths are
// published (a reader that skips the lock is a data race the threaded build reports), each
// value is one a published capture had, and the cursor stays below the count it was
// clamped to.
TEST(SharedCapture, FieldReadsDuringPublishingAreWholeValues) {
    SharedCapture shared;
    shared.Publish(NumberedCapture(1));
    constexpr uint64_t kCaptures = 400;
    std::atomic<bool> done{false};
    std::thread acquisition([&] {
        for (uint64_t n = 1; n <= kCaptures; ++n) {
            CaptureBuffer c = NumberedCapture(n | 1);  // compressed: (n | 1) + 1 samples a pair
            c.triggerSample = static_cast<int64_t>(n | 1);
            c.cursor = kCapturePairs * static_cast<int64_t>((n | 1) + 1) - 1;  // the last sample
            shared.Publish(c);
            if (n % 3 == 0) shared.SetCompressed(0);  // the same words read plain: 2048 samples
        }
        done = true;
    });
    int reads = 0;
    while (!done || reads == 0) {
        const int64_t count = shared.SampleCount();
        const int32_t compressed = shared.Compressed();
        const int64_t trigger = shared.TriggerSample();
        const int64_t cursor = shared.Cursor();
        ASSERT_TRUE(compressed == 0 || compressed == 1);
        ASSERT_EQ(trigger % 2, 1) << trigger;
        ASSERT_LE(trigger, static_cast<int64_t>(kCaptures | 1));
        ASSERT_TRUE(count == kCaptureWords || count % kCapturePairs == 0) << count;
        ASSERT_GE(cursor, 0);
        ASSERT_LT(cursor, kCapturePairs * static_cast<int64_t>((kCaptures | 1) + 1));
        shared.SetCursor(cursor);
        ++reads;
    }
    acquisition.join();
    EXPECT_EQ(shared.TriggerSample(), static_cast<int64_t>(kCaptures | 1));
}

TEST(SharedCapture, EditsKeepTheCountInLineWithTheWords) {
    SharedCapture shared;
    shared.Edit([](CaptureBuffer& c) {
        c.compressed = 1;
        c.words[1] = 99;  // pair 0: 100 samples, the other 1023 one each
    });
    EXPECT_EQ(shared.SampleCount(), 100 + 1023);
    EXPECT_EQ(shared.Snapshot().PositionOfSample(100), 2);
    // The words stay as they are, but each now counts as one sample.
    shared.Edit([](CaptureBuffer& c) { c.compressed = 0; });
    EXPECT_EQ(shared.SampleCount(), kCaptureWords);
    CaptureBuffer stale;
    stale.words[1] = 9;
    stale.compressed = 1;  // published without a recount
    shared.Publish(stale);
    EXPECT_EQ(shared.SampleCount(), 10 + 1023);
}

TEST(SharedCapture, SnapshotCarriesTheDataFlag) {
    SharedCapture shared;
    // Set on the shared object itself, so Snapshot has to copy the flag into the capture it
    // returns. Publish carries it the other way, and Reset sets it back to 1.
    shared.hasData = 0;
    EXPECT_EQ(shared.Snapshot().hasData, 0);
    CaptureBuffer shown;
    shown.hasData = 1;
    shared.Publish(shown);
    EXPECT_EQ(shared.hasData, 1);
    shared.hasData = 0;
    shared.Reset();
    EXPECT_EQ(shared.Snapshot().hasData, 1);
}

}  // namespace
