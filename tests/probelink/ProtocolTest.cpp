// The frame and the register flush through the scripted backend.
#include <gtest/gtest.h>

#include "ProbeLink.h"
#include "probelink/ScriptedBackend.h"

namespace probelink::testing {
namespace {

TEST(SearchTest, NothingAttachedFindsNoneAndProbeFails) {
    auto script = InstallScriptedBackend({});
    std::int32_t count = -1;
    std::uint32_t locations[16] = {};
    EXPECT_EQ(SearchLA(&count, locations), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(LACheck(0), 0);
    EXPECT_EQ(script->opens, 0);
}

}  // namespace
}  // namespace probelink::testing
