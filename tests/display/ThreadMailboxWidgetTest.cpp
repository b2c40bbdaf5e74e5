// SPDX-License-Identifier: GPL-3.0-or-later
// Tasks posted from another thread run on the user-interface thread, in their order, once
// its event loop turns; tasks still waiting when the mailbox goes are dropped.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <thread>
#include <vector>

#include "common/QtTestApp.h"
#include "ui/display/ThreadMailbox.h"

namespace {

struct ThreadMailboxTest : ::testing::Test, WithTestApp {};

// The poster stays alive while its tasks run and nothing else pairs its writes with this
// thread's reads, as with the acquisition thread: under ThreadSanitizer the tasks' captures
// and the queue must be handed over by the mailbox's own lock.
TEST_F(ThreadMailboxTest, TasksFromAnotherThreadRunHereInTheirOrder) {
    ThreadMailbox mailbox;
    const std::thread::id here = std::this_thread::get_id();
    std::vector<int> ran;  // written on this thread only, by the tasks
    bool elsewhere = false;
    std::atomic<bool> taken{false};
    std::thread poster([&] {
        for (int k = 0; k < 100; ++k)
            mailbox.Post([&, k] {
                elsewhere = elsewhere || std::this_thread::get_id() != here;
                ran.push_back(k);
            });
        while (!taken.load()) std::this_thread::yield();
    });
    while (ran.size() < 100) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    taken = true;
    poster.join();
    ASSERT_EQ(ran.size(), 100u);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(ran[static_cast<std::size_t>(k)], k);
    EXPECT_FALSE(elsewhere);
    mailbox.Post([&] { ran.push_back(100); });  // a second wake after the first was taken
    EXPECT_EQ(ran.size(), 100u);                // nothing runs before the event loop turns
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 101u);
}

TEST_F(ThreadMailboxTest, ATaskWaitingWhenTheMailboxGoesIsDropped) {
    bool ran = false;
    {
        ThreadMailbox mailbox;
        std::thread([&] { mailbox.Post([&] { ran = true; }); }).join();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
