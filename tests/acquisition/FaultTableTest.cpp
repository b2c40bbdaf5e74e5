// SPDX-License-Identifier: GPL-3.0-or-later
// Instrument faults against the instant emulator, one table of fault × position × run mode
// through the acquisition thread and the command flow: every row ends within its bound with
// captures equal to the counter scenario, shown only when every setting is on the
// instrument, or with a failure the caller sees (a message, the lost-instrument status).
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "EmulatorHarness.h"

namespace {

using namespace std::chrono_literals;

constexpr uint64_t kSignalBits = (uint64_t{1} << 34) - 1;
constexpr int kCaptures = 3;
constexpr int kPreTrigger = 25;
constexpr int kTriggerSample = 512;  // 25 %: (1024 − 768) × 2
constexpr int kRate = 3;
constexpr auto kBound = 5s;  // every row ends well within this

// Where the fault's position counts from: the instrument's power-up (the start-up search and
// configuration come first), or the end of that configuration. From there a forced capture
// sends bracket, run bit, START (3), force bit, ARM, one poll (6), run bit (7), memory read
// (8), bracket; a triggered one bracket, two force bits, run bit, START (5), ARM, one poll
// (7), run bit (8), memory read (9), bracket.
enum class From { PowerUp, Configured };
enum class Ends { Captures, Lost };

struct Row {
    const char* name;
    From from;
    const char* faults;
    int mode;
    const char* message;  // the one message shown on the way, or ""
    Ends ends;
};

const Row kRows[] = {
    // Configuration: the refused setting is said, and sent again before the next capture.
    {"rate byte unanswered, auto", From::PowerUp, "dropack=2", RUN_MODE_AUTO, "Set Sample Rate Error!",
     Ends::Captures},
    {"rate byte unanswered, force", From::PowerUp, "dropack=2", RUN_MODE_FORCE, "Set Sample Rate Error!",
     Ends::Captures},
    {"rate byte late, normal", From::PowerUp, "delay=70", RUN_MODE_NORMAL, "Set Sample Rate Error!",
     Ends::Captures},
    {"first command unanswered", From::PowerUp, "dropack=1", RUN_MODE_AUTO, "Set Sample Rate Error!",
     Ends::Captures},
    {"stale byte at the rate's bracket close", From::PowerUp, "stale=2", RUN_MODE_AUTO,
     "Set Sample Rate Error!", Ends::Captures},
    {"failed pre-trigger, auto", From::PowerUp, "stale=3", RUN_MODE_AUTO, "", Ends::Captures},
    {"failed pre-trigger, normal", From::PowerUp, "stale=3", RUN_MODE_NORMAL, "", Ends::Captures},
    {"stale byte at the thresholds' bracket", From::PowerUp, "stale=5", RUN_MODE_SINGLE,
     "Set Trigger Voltage Error!", Ends::Captures},
    {"replug during the rate", From::PowerUp, "unplug=40,replug=2", RUN_MODE_AUTO, "Set Sample Rate Error!",
     Ends::Captures},
    {"replug during the trigger", From::PowerUp, "unplug=100,replug=1", RUN_MODE_NORMAL, "Set Trigger Error!",
     Ends::Captures},
    // Arming.
    {"START unanswered", From::Configured, "dropack=3", RUN_MODE_AUTO, "", Ends::Captures},
    {"replug between START and ARM", From::Configured, "unplug=5,replug=1", RUN_MODE_NORMAL, "",
     Ends::Captures},
    // Polling.
    {"short status", From::Configured, "cutstatus=1", RUN_MODE_FORCE, "", Ends::Captures},
    {"poll unanswered", From::Configured, "dropack=7", RUN_MODE_NORMAL, "", Ends::Captures},
    {"pulled out while polling, never back", From::Configured, "unplug=6", RUN_MODE_AUTO, "", Ends::Lost},
    // The memory read.
    {"silent memory", From::Configured, "dropack=9", RUN_MODE_NORMAL, "", Ends::Captures},
    {"pulled out at the memory read, back", From::Configured, "unplug=9,replug=3", RUN_MODE_NORMAL, "",
     Ends::Captures},
    {"late run-bit acknowledge before the memory", From::Configured, "delay=7", RUN_MODE_FORCE, "",
     Ends::Captures},
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name << " (" << row.faults << ")";
}

struct Kept {
    CaptureBuffer capture;
    int demo;
};

// Empty when the capture is the counter scenario with the trigger where it was set.
std::string Differs(const Kept& k) {
    if (k.demo) return "a demo capture";
    if (k.capture.triggerSample != kTriggerSample)
        return "trigger at " + std::to_string(k.capture.triggerSample);
    for (int i = 1; i < kCaptureWords; ++i)
        if ((k.capture.words[i] & kSignalBits) != ((k.capture.words[i - 1] + 1) & kSignalBits))
            return "sample " + std::to_string(i) + " breaks the count";
    return "";
}

// The emulator, its rate and the bound of one table.
struct Setup {
    const char* options;
    int rate;
};
constexpr Setup kInstant{"counter,instant", kRate};
// A running clock at 40.96 µs per sample: a capture takes 84 ms after its arm, so the first
// status polls come while it waits; a missing reply costs 50 ms instead of 10 s.
constexpr Setup kWaiting{"counter,readtimeout=50", 15};

void RunRow(const Row& row, const Setup& setup) {
    const std::string powerUpFaults = row.from == From::PowerUp ? std::string(",") + row.faults : "";
    EmulatorHarness e(setup.options + powerUpFaults);
    HardwareSession& s = e.h->session;
    CommandFlow& flow = e.h->flow;
    s.rateIndex = setup.rate;
    s.preTriggerPercent = kPreTrigger;
    std::mutex keptMutex;
    std::vector<Kept> kept;
    s.SetDocumentHook([&] {
        std::lock_guard lock(keptMutex);
        kept.push_back({s.SnapshotCapture(), s.demo.load()});
    });
    auto keptCount = [&] {
        std::lock_guard lock(keptMutex);
        return static_cast<int>(kept.size());
    };

    ASSERT_EQ(flow.StartUp(), 1);
    flow.QueueSetting(CMD_CONFIGURE_ALL);
    ASSERT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }, kBound));
    if (row.from == From::Configured) {
        std::string error;
        ASSERT_TRUE(e.emu->InjectFaults(row.faults, &error)) << error;
    }

    auto start = [&] {
        if (row.mode == RUN_MODE_FORCE) {
            flow.ForceTrigger();
        } else {
            s.runMode = row.mode;
            flow.Run();
        }
    };
    const bool oneShot = row.mode == RUN_MODE_SINGLE || row.mode == RUN_MODE_FORCE;
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    bool lostSeen = false;
    start();
    for (;;) {
        lostSeen = lostSeen || (s.status == STATUS_SEARCHING && s.capture.hasData == 0);
        if (keptCount() >= kCaptures || (row.ends == Ends::Lost && lostSeen)) break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << row.name << ": waited past its bound";
        if (oneShot && e.h->Quiet()) start();
        flow.Dispatch();
        std::this_thread::sleep_for(2ms);
    }
    flow.RequestStop();
    if (row.ends == Ends::Captures) {
        EXPECT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }, kBound)) << row.name;
        EXPECT_GE(keptCount(), kCaptures) << row.name;
    } else {
        EXPECT_TRUE(lostSeen) << row.name;
        const auto t0 = std::chrono::steady_clock::now();
        e.h->Shutdown();
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s) << row.name;
    }
    std::lock_guard lock(keptMutex);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(Differs(kept[i]), "") << row.name << ", capture " << i + 1;
    const std::vector<std::string> expected =
        *row.message ? std::vector<std::string>{row.message} : std::vector<std::string>{};
    EXPECT_EQ(e.h->prompts.Messages(), expected) << row.name;
    for (const std::string& v : e.emu->Violations()) ADD_FAILURE() << row.name << ": " << v;
}

class FaultTable : public ::testing::TestWithParam<Row> {};

TEST_P(FaultTable, EndsWithTheScenarioOrAVisibleFailure) {
    RunRow(GetParam(), kInstant);
}

// Faults while a capture waits for its trigger, counted from the end of the configuration:
// bracket (1), two force bits, run bit, START (5), ARM (6), then the status polls from
// command 7 (status reply 1) on. No reply of the wait is a cue to read the memory: each
// ends with the scenario's captures.
std::vector<Row> TriggerWaitRows() {
    static std::vector<std::string> names, faults;
    std::vector<Row> rows;
    if (names.empty()) {
        for (int mode : {RUN_MODE_NORMAL, RUN_MODE_SINGLE}) {
            const std::string m = mode == RUN_MODE_NORMAL ? "normal" : "single";
            for (int poll = 1; poll <= 3; ++poll) {
                const std::string command = std::to_string(6 + poll);
                const std::string at = " at poll " + std::to_string(poll) + ", " + m;
                const std::pair<std::string, std::string> kinds[] = {
                    {"short status" + at, "cutstatus=" + std::to_string(poll)},
                    {"status unanswered" + at, "dropack=" + command},
                    {"status late" + at, "delay=" + command},
                    {"pulled out and back" + at, "unplug=" + command + ",replug=1"},
                };
                for (const auto& [name, fault] : kinds) {
                    names.push_back(name);
                    faults.push_back(fault);
                }
            }
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const int mode = i < names.size() / 2 ? RUN_MODE_NORMAL : RUN_MODE_SINGLE;
        rows.push_back({names[i].c_str(), From::Configured, faults[i].c_str(), mode, "", Ends::Captures});
    }
    return rows;
}

class TriggerWaitFaultTable : public ::testing::TestWithParam<Row> {};

TEST_P(TriggerWaitFaultTable, EndsWithTheScenarioOrAVisibleFailure) {
    RunRow(GetParam(), kWaiting);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Faults, TriggerWaitFaultTable, ::testing::ValuesIn(TriggerWaitRows()), RowName);

INSTANTIATE_TEST_SUITE_P(Faults, FaultTable, ::testing::ValuesIn(kRows), RowName);

}  // namespace

namespace {

struct AutoSetOutcome {
    int rate;
    std::vector<std::string> messages;
    std::vector<std::string> violations;
};

// AutoSet on the bench scenario with the faults injected once every setting is sent.
AutoSetOutcome RunAutoSet(const std::string& faults) {
    EmulatorHarness e("bench,instant");
    HardwareSession& s = e.h->session;
    EXPECT_EQ(e.h->flow.StartUp(), 1);
    e.h->flow.QueueSetting(CMD_CONFIGURE_ALL);
    EXPECT_TRUE(e.h->Pump([&] { return e.h->Quiet(); }, kBound));
    if (!faults.empty()) {
        std::string error;
        EXPECT_TRUE(e.emu->InjectFaults(faults, &error)) << error;
    }
    e.h->flow.AutoSet();
    EXPECT_TRUE(e.h->Pump([&] { return e.h->Quiet() && e.h->flow.QueuedCommands().empty(); }, kBound))
        << faults;
    return {s.rateIndex.load(), e.h->prompts.Messages(), e.emu->Violations()};
}

// Every fault kind at every command of the first tries: AutoSet ends on the rate it finds
// without faults, or says that it failed; it never settles silently on another rate.
class AutoSetFaults : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoSetFaults, EndOnTheFaultFreeRateOrSaySo) {
    const AutoSetOutcome clean = RunAutoSet("");
    ASSERT_TRUE(clean.messages.empty());
    const std::string kind = GetParam();
    for (int at = 1; at <= 60; ++at) {
        std::string faults = kind + "=" + std::to_string(at);
        if (kind == "unplug") faults += ",replug=1";
        const AutoSetOutcome o = RunAutoSet(faults);
        if (o.messages.empty()) {
            EXPECT_EQ(o.rate, clean.rate) << faults;
        }
        for (const std::string& v : o.violations) ADD_FAILURE() << faults << ": " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, AutoSetFaults,
                         ::testing::Values("dropack", "cutstatus", "delay", "stale", "unplug"));

}  // namespace
