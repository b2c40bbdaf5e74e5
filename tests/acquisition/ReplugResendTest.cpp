// SPDX-License-Identifier: GPL-3.0-or-later
// After a capture lost to an unplug, the instrument that comes back has powered up afresh:
// what goes on the wire shows every configuration register byte sent to it again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EmulatorHarness.h"
#include "ProtocolConstants.h"
#include "common/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRegisterWriteOpcode = 0xaa;

// The register byte addresses written after the last open that followed a refused one.
std::set<int> AddressesWrittenAfterTheReopen(const std::string& trace) {
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::size_t reopen = lines.size();
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].rfind("open ", 0) == 0 && lines[i].find(" ok") != std::string::npos &&
            lines[i - 1].rfind("open ", 0) == 0 && lines[i - 1].find(" fail") != std::string::npos)
            reopen = i;
    std::set<int> addresses;
    for (std::size_t i = reopen; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string op, opcode, address;
        if (!(words >> op >> opcode >> address) || op != "write") continue;
        if (std::stoi(opcode, nullptr, 16) == kRegisterWriteOpcode)
            addresses.insert(std::stoi(address, nullptr, 16));
    }
    return addresses;
}

TEST(ReplugResend, EveryRegisterByteIsSentAgainToTheInstrumentThatCameBack) {
    TempFolder folder;
    const std::string trace = folder.File("probe.log");
    ::setenv("PROBELINK_TRACE", trace.c_str(), 1);
    {
        EmulatorHarness e("counter,instant");
        ::unsetenv("PROBELINK_TRACE");
        HardwareSession& s = e.h->session;
        CommandFlow& flow = e.h->flow;
        std::atomic<int> kept{0};
        s.SetDocumentHook([&] { ++kept; });
        e.StartUp();
        // The memory read of the first capture finds the instrument gone; it is back after
        // three refused opens.
        std::string error;
        ASSERT_TRUE(e.emu->InjectFaults("unplug=9,replug=3", &error)) << error;
        s.runMode = RUN_MODE_NORMAL;
        flow.Run();
        ASSERT_TRUE(e.h->Pump([&] { return kept >= 1; }));
        flow.RequestStop();
        ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }));
        EXPECT_EQ(e.emu->Violations(), std::vector<std::string>{});
    }
    const std::set<int> written = AddressesWrittenAfterTheReopen(trace);
    ASSERT_FALSE(written.empty()) << "no reopen after refused opens in the trace";
    std::set<int> every;
    for (int a = 0; a < probelink::kRegisterByteAddresses; ++a) every.insert(a);
    EXPECT_EQ(written, every);
}

}  // namespace
