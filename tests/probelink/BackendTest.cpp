// SPDX-License-Identifier: GPL-3.0-or-later
// Backend choice by PROBELINK_BACKEND and the unknown-name error.
#include <gtest/gtest.h>

#include <cstdlib>

#include "probelink/ProbeLinkFixture.h"

namespace probelink::testing {
namespace {

// Keeps the tests apart: the chosen backend and the variable belong to the whole process and would
// otherwise carry over into the next test.
class BackendChoiceTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ::unsetenv("PROBELINK_BACKEND");
        // Drops the installed backend after the variable is gone, so a later choice cannot pick up
        // this test's name.
        InstallBackend(nullptr);
    }
};

TEST_F(BackendChoiceTest, FtdiIsTheDefaultName) {
    std::string error;
    EXPECT_NE(CreateBackend("", &error), nullptr);
    EXPECT_NE(CreateBackend("ftdi", &error), nullptr);
    EXPECT_TRUE(error.empty());
}

// Names must match exactly: other case, a leading blank, a longer word or an option after ftdi are
// all refused, and the error quotes the name as given.
TEST_F(BackendChoiceTest, UnknownNameIsRefusedWithItsName) {
    for (const char* name : {"bogus", "ftdi:x", "FTDI", "emulatorx", " ftdi"}) {
        std::string error;
        EXPECT_EQ(CreateBackend(name, &error), nullptr) << name;
        EXPECT_NE(error.find(std::string("\"") + name + "\""), std::string::npos) << error;
    }
}

TEST_F(BackendChoiceTest, UnknownNameMakesEveryOpenFailAndIsReportedOnce) {
    ::setenv("PROBELINK_BACKEND", "bogus", 1);
    // Discards any earlier choice so that the next call makes a new one from the variable just
    // set.
    InstallBackend(nullptr);
    ::testing::internal::CaptureStderr();
    // Starts at -1 to show that SearchLA itself writes the 0.
    std::int32_t count = -1;
    std::uint32_t locations[16];
    // A search still returns 1 without a usable backend; the failure shows in the count of 0 and
    // in LACheck.
    EXPECT_EQ(SearchLA(&count, locations), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(LACheck(0), 0);
    EXPECT_EQ(SearchLA(&count, locations), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("PROBELINK_BACKEND=bogus"), std::string::npos) << err;
    // Looks for a second mention behind the first: three calls may print only one message.
    EXPECT_EQ(err.find("PROBELINK_BACKEND", err.find("PROBELINK_BACKEND") + 1), std::string::npos) << err;
}

TEST_F(BackendChoiceTest, EmulatorNameReachesTheEmulator) {
    // Whatever the emulator makes of its options, the name itself is not refused as unknown.
    std::string error;
    // The emulator may accept or refuse the option, so only the wording of a refusal is checked.
    auto backend = CreateBackend("emulator:no-such-option-xyz", &error);
    if (!backend) {
        EXPECT_EQ(error.find("unknown backend"), std::string::npos) << error;
    }
}

TEST_F(BackendChoiceTest, InstalledBackendIsUsed) {
    auto script = InstallScriptedBackend({42});
    std::int32_t count = 0;
    std::uint32_t locations[16];
    EXPECT_EQ(SearchLA(&count, locations), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(locations[0], 42u);
    // One search asks the backend for its list exactly once.
    EXPECT_EQ(script->listCalls, 1);
}

}  // namespace
}  // namespace probelink::testing
