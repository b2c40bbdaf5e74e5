// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator's option string.
#include <gtest/gtest.h>

#include "EmulatorOptions.h"

namespace {

using emulator::EmulatorOptions;

// Checks how EmulatorOptions::Parse turns a comma-separated list of bare words and name=number
// pairs into fields. One test sets the options together, others check the defaults and the erased
// flag, and the last one checks that a refused text yields a reason and leaves the target
// untouched.
TEST(EmulatorOptionsTest, AcceptsEveryOption) {
    EmulatorOptions o;
    std::string error;
    ASSERT_TRUE(
        EmulatorOptions::Parse("counter,instant,calibrated,instruments=3,readtimeout=0,dropack=2,cutstatus=3,"
                               "stale=4,delay=5,unplug=6,replug=7",
                               &o, &error))
        << error;
    EXPECT_EQ(o.scenario, "counter");
    EXPECT_TRUE(o.instant);
    EXPECT_TRUE(o.calibrated);
    EXPECT_EQ(o.instruments, 3);
    // Zero is a value of its own here, distinct from the default of -1.
    EXPECT_EQ(o.readTimeoutMs, 0);
    EXPECT_EQ(o.dropAck, 2);
    EXPECT_EQ(o.cutStatus, 3);
    EXPECT_EQ(o.staleBracket, 4);
    EXPECT_EQ(o.delayReply, 5);
    EXPECT_EQ(o.unplugAfter, 6);
    EXPECT_EQ(o.replugAfter, 7);
}

TEST(EmulatorOptionsTest, EmptyTextGivesTheDefaults) {
    EmulatorOptions o;
    std::string error;
    ASSERT_TRUE(EmulatorOptions::Parse("", &o, &error));
    EXPECT_EQ(o.scenario, "bench");
    EXPECT_EQ(o.instruments, 1);
    EXPECT_FALSE(o.instant);
    EXPECT_TRUE(o.calibrated) << "the instrument as it comes is calibrated";
    EXPECT_EQ(o.readTimeoutMs, -1);
}

TEST(EmulatorOptionsTest, ErasedModelsAnInstrumentWithoutCalibration) {
    EmulatorOptions o;
    std::string error;
    ASSERT_TRUE(EmulatorOptions::Parse("counter,erased", &o, &error)) << error;
    EXPECT_FALSE(o.calibrated);
}

TEST(EmulatorOptionsTest, RefusesBadOptionsWithAReason) {
    // Covers unknown names, numbers out of range, missing values, a value on a bare word, and
    // words that exclude each other, such as two scenarios.
    const char* bad[] = {"nosuch",    "instruments=0", "instruments=17",   "instruments=x",
                         "dropack=0", "counter,quiet", "instant=1",        "readtimeout=-1",
                         "foo=3",     "delay=",        "erased,calibrated"};
    for (const char* text : bad) {
        EmulatorOptions o;
        // 9 is neither the default nor in a text below, so a reset to defaults would show as well.
        o.instruments = 9;
        std::string error;
        EXPECT_FALSE(EmulatorOptions::Parse(text, &o, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(o.instruments, 9) << "a refused option string changes nothing: " << text;
    }
}

}  // namespace
