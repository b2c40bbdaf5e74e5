// SPDX-License-Identifier: GPL-3.0-or-later
// Shared fixture of the ProbeLink tests: one scripted instrument at location 1, searched,
// acknowledging every command, with sleeps recorded instead of slept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Backend.h"
#include "LibraryState.h"
#include "ProbeLink.h"
#include "TracingBackend.h"
#include "probelink/ScriptedBackend.h"

namespace probelink::testing {

class ProbeLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        script = InstallScriptedBackend({1});
        script->responder = EchoAcknowledge;
        InstallSleep([this](std::uint32_t ms) {
            script->calls.push_back("sleep " + std::to_string(ms));
            sleeps.push_back(ms);
        });
        std::int32_t count = 0;
        std::uint32_t locations[16] = {};
        ASSERT_EQ(SearchLA(&count, locations), 1);
        ASSERT_EQ(count, 1);
        ForgetTraffic();
    }
    void TearDown() override {
        InstallSleep(nullptr);
        InstallBackend(nullptr);
    }

    void ForgetTraffic() {
        script->calls.clear();
        script->writes.clear();
        sleeps.clear();
    }

    // The traffic as one list: each write as its frame in hex ("aa 4c 10" for a frame whose
    // remaining bytes are 0, else all bytes) and each sleep as "sleep N".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        std::size_t w = 0;
        for (const std::string& call : script->calls) {
            if (call == "write") {
                out.push_back(Describe(script->writes[w++]));
            } else if (call.rfind("sleep ", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }

    static std::string Describe(const Bytes& frame) {
        bool tailZero = frame.size() == 10;
        for (std::size_t i = 3; tailZero && i < frame.size(); ++i) tailZero = frame[i] == 0;
        const std::size_t shown = tailZero ? 3 : frame.size();
        return HexBytes(frame.data(), static_cast<std::uint32_t>(shown));
    }

    // Sends every register once so that later configurations send only what changes.
    void FlushEverything() {
        const std::uint64_t control = LASetPreTrigger(0, 50);
        ASSERT_EQ(control, State().image.Get(kRegControl));
        ForgetTraffic();
    }

    std::shared_ptr<Script> script;
    std::vector<std::uint32_t> sleeps;
};

}  // namespace probelink::testing
