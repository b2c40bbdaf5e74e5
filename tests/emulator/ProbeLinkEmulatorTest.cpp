// SPDX-License-Identifier: GPL-3.0-or-later
// ProbeLink's C exports end to end against the emulator: search, configuration, captures
// at several rates, triggers, compression, external clock, EEPROM, lost instruments and
// every injected fault.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Backend.h"
#include "BenchScenario.h"
#include "EmulatorBackend.h"
#include "LibraryState.h"
#include "ProbeLink.h"

namespace {

using emulator::EmulatorBackend;
using Samples = std::array<std::uint64_t, 2048>;

// Drives ProbeLink's C exports against an installed emulator and compares both ends: what the
// exports return, and what the emulator holds in its registers, EEPROM and last capture. A test
// installs an emulator from an option string, then sets rate, thresholds, pre-trigger and trigger
// as it needs, and Capture() arms, polls and reads the memory. ProbeLink owns the backend, so emu
// is a borrowed pointer that the next Install or TearDown ends. TearDown also fails a test whose
// emulator noted violations, unless expectClean is false.
constexpr std::uint64_t kMask34 = (std::uint64_t{1} << 34) - 1;
// Sample period by rate number; from rate 2 on each is twice the one before, so rate 10 is 1280.
// Capture() hands it to the arm call, so its rate should match the one configured.
constexpr std::uint32_t kPeriodsNs[] = {2,   4,    5,    10,   20,    40,    80,    160,   320,
                                        640, 1280, 2560, 5120, 10240, 20480, 40960, 81920, 163840};

class ProbeLinkEmulatorTest : public ::testing::Test {
  protected:
    // Installs an emulator built from `options`; ProbeLink's sleeps move its clock instead.
    void Install(const std::string& options, bool search = true) {
        std::string error;
        auto owned = EmulatorBackend::Create(options, &error);
        ASSERT_TRUE(owned) << error;
        emu = owned.get();
        probelink::InstallBackend(std::move(owned));
        // The sleep hook captures this local copy and not the fixture, so it stays tied to the
        // emulator it was installed with.
        EmulatorBackend* e = emu;
        probelink::InstallSleep(
            [e](std::uint32_t ms) { e->Clock().Reach(e->Clock().Now() + ms * 1'000'000ll); });
        // The search fills the list behind the instrument index, which the other exports take as
        // their first argument.
        if (search) {
            std::int32_t count = 0;
            std::uint32_t locations[16] = {};
            ASSERT_EQ(SearchLA(&count, locations), 1);
            ASSERT_EQ(count, emu->InstrumentCount());
        }
    }
    void TearDown() override {
        if (emu && expectClean) {
            // Must be read before the backend is removed below, because emu points into it. The
            // message with v.front() is evaluated only on failure, when v is not empty.
            const auto v = emu->Violations();
            EXPECT_TRUE(v.empty()) << v.front();
        }
        probelink::InstallSleep(nullptr);
        probelink::InstallBackend(nullptr);
    }
    void ExpectRegistersMatchImage() {
        const auto regs = emu->Registers();
        // Compares all sixteen registers with the library's own image, which shows a change that
        // was kept in the image but never reached the instrument.
        for (int r = 0; r < 16; ++r) EXPECT_EQ(regs[r], probelink::State().image.Get(r)) << "register " << r;
    }
    // One capture as the acquisition runs it; false when it never completed.
    bool Capture(Samples& s, int rate, bool wait, double pre, bool compress = false, int maxPolls = 20) {
        if (LATrigPre(0, 0, wait ? 1 : 0, compress ? 1 : 0, kPeriodsNs[rate], pre) != 1) return false;
        std::uint64_t levels = 0;
        std::int32_t done = 0;
        // A status other than 1 ends the capture at once. maxPolls bounds the wait, so a trigger
        // that never comes gives false and leaves the instrument armed.
        for (int i = 0; i < maxPolls && !done; ++i) {
            if (LAReadLogic(0, &levels, &done) != 1) return false;
        }
        if (!done) return false;
        return LATrigLast(0, s.data()) == 1;
    }

    EmulatorBackend* emu = nullptr;
    bool expectClean = true;
};

TEST_F(ProbeLinkEmulatorTest, SearchFindsOneAndSeveralInstruments) {
    Install("instant,instruments=4");
    std::int32_t count = 0;
    std::uint32_t locations[16] = {};
    ASSERT_EQ(SearchLA(&count, locations), 1);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(locations[i], emu->Location(i));
        for (int j = 0; j < i; ++j) EXPECT_NE(locations[i], locations[j]);
        EXPECT_EQ(LACheck(i), 1);
    }
    // Valid indexes run from 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(LACheck(4), 0);
    Install("instant");
    ASSERT_EQ(SearchLA(&count, locations), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(::Test(0), 1);
}

TEST_F(ProbeLinkEmulatorTest, RegistersEqualTheImageAfterEveryConfigurationExport) {
    Install("instant");
    TriggerSetting a{}, b{};
    a.edgeEnable = 1;
    a.edgeSignal = 5;
    a.edgeType = 2;
    a.dataEnable = 1;
    a.dataMask = 0x3F0;
    a.dataMin = 3;
    a.dataMax = 17;
    a.dataCompare = 3;
    a.durationEnable = 1;
    a.durationMin = 4;
    a.durationMax = 100;
    a.durationCompare = 2;
    // Unit B starts as a copy of A and adds the relative condition, which A leaves at zero. The
    // mask 0x300000000 selects bits 32 and 33, the top two of the 34.
    b = a;
    b.relativeEnable = 1;
    b.relativeMask = 0x300000000ull;
    b.relativeValue = 2;
    b.relativePosition = 2;
    ASSERT_EQ(LASetSampleRate(0, 10, 0, 0), 1);
    ExpectRegistersMatchImage();
    ASSERT_EQ(LASetThresholdVolt(0, 1.2f, -1.0f), 1);
    ExpectRegistersMatchImage();
    ASSERT_NE(LASetPreTrigger(0, 37), 0u);
    ExpectRegistersMatchImage();
    for (int combination = 0; combination < 4; ++combination) {
        ASSERT_EQ(LASetTrigger(0, combination, &a, &b, 10), 1);
        ExpectRegistersMatchImage();
    }
    // The last two arguments select compression and the external clock: first an external clock at
    // source 0, then compression at rate 6.
    ASSERT_EQ(LASetSampleRate(0, 0, 0, 1), 1);
    ExpectRegistersMatchImage();
    ASSERT_EQ(LASetSampleRate(0, 6, 1, 0), 1);
    ExpectRegistersMatchImage();
    EXPECT_FALSE(emu->BracketOpen());
}

TEST_F(ProbeLinkEmulatorTest, ForcedCounterCaptureIsConsecutiveWithTheTriggerAtThePresetSample) {
    // Rates 0 and 1 have selector patterns of their own, and 17 is the slowest. A fresh emulator
    // for each pair keeps earlier settings out of the result.
    for (int rate : {0, 1, 2, 4, 10, 17}) {
        for (int percent : {25, 50, 1, 100}) {
            Install("counter,instant");
            ASSERT_EQ(LASetSampleRate(0, rate, 0, 0), 1);
            ASSERT_EQ(LASetThresholdVolt(0, 1.2f, 1.2f), 1);
            // The low ten bits count the blocks of two samples after the trigger. At 25 percent
            // that is 768, so the trigger lands at sample (1024 - 768) * 2 = 512.
            const int post = static_cast<int>(LASetPreTrigger(0, percent) & 0x3FF);
            const int preset = (1024 - post) * 2;
            Samples s{};
            ASSERT_TRUE(Capture(s, rate, false, percent)) << rate;
            for (int i = 1; i < 2048; ++i) {
                // The counter fills 34 bits, so the expected successor is masked to wrap to zero
                // after the largest value.
                ASSERT_EQ(s[i], (s[i - 1] + 1) & kMask34) << "rate " << rate << " word " << i;
            }
            const auto cap = emu->LastCapture();
            EXPECT_EQ(cap.preTriggerSamples, preset);
            // The counter shows time in sample periods, so the trigger time divided by the period
            // is the value due at the preset sample.
            const std::uint64_t atTrigger =
                static_cast<std::uint64_t>(cap.triggerTime / cap.periodNs) & kMask34;
            EXPECT_EQ(s[0] + static_cast<std::uint64_t>(preset), atTrigger)
                << "rate " << rate << " " << percent;
            ExpectRegistersMatchImage();
            // EXPECT failures do not end a test; returning here keeps the remaining combinations
            // from piling on more.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST_F(ProbeLinkEmulatorTest, NormalCaptureOfBenchTriggersAtARisingAclkEdge) {
    for (int rate : {3, 6, 9}) {
        Install("bench,instant");
        ASSERT_EQ(LASetSampleRate(0, rate, 0, 0), 1);
        ASSERT_EQ(LASetThresholdVolt(0, 1.2f, 1.2f), 1);
        const int preset = (1024 - static_cast<int>(LASetPreTrigger(0, 25) & 0x3FF)) * 2;
        TriggerSetting a{}, b{};
        a.edgeEnable = 1;  // rising edge of ACLK, every other condition off
        ASSERT_EQ(LASetTrigger(0, 0, &a, &b, rate), 1);
        Samples s{};
        ASSERT_TRUE(Capture(s, rate, true, 25));
        // ACLK is bit 0 of a sample: high at the trigger sample and low just before it, which
        // together make a rising edge.
        EXPECT_EQ(s[preset] & 1, 1u) << rate;
        EXPECT_EQ(s[preset - 1] & 1, 0u) << rate;
        // The edge lies within the sample period before the trigger sample.
        EXPECT_LT(emu->LastCapture().triggerTime % emulator::BenchScenario::kAclkPeriod, kPeriodsNs[rate]);
    }
}

TEST_F(ProbeLinkEmulatorTest, DataTriggerOnTheA8ToA15CounterFiresWhereTheValueFirstAppears) {
    Install("bench,instant");
    const int rate = 11;  // 2.56 us
    ASSERT_EQ(LASetSampleRate(0, rate, 0, 0), 1);
    ASSERT_EQ(LASetThresholdVolt(0, 1.2f, 1.2f), 1);
    ASSERT_NE(LASetPreTrigger(0, 50), 0u);
    TriggerSetting a{}, b{};
    a.edgeEnable = 0;
    a.edgeType = 3;
    a.dataEnable = 1;
    // Channel A-k sits at bit 2 + 2k, so A8 is bit 18 and A15 is bit 32. counterOf() below gathers
    // the same eight bits back into a number.
    for (int k = 8; k < 16; ++k) a.dataMask |= std::uint64_t{1} << (2 + 2 * k);
    a.dataMax = 0x9C;
    ASSERT_EQ(LASetTrigger(0, 0, &a, &b, rate), 1);
    // Taken before arming, so the time to the trigger can be compared with the time the
    // pre-trigger needs.
    const std::int64_t armedAt = emu->Clock().Now();
    Samples s{};
    ASSERT_TRUE(Capture(s, rate, true, 50));
    auto counterOf = [](std::uint64_t w) {
        int v = 0;
        for (int k = 0; k < 8; ++k) v |= static_cast<int>((w >> (18 + 2 * k)) & 1) << k;
        return v;
    };
    // 50 percent puts the trigger at word 1024.
    EXPECT_EQ(counterOf(s[1024]), 0x9C);
    // Every sample since the pre-trigger was filled shows another value.
    const auto cap = emu->LastCapture();
    // 1024 samples of 2560 ns are 2,621,440 ns. A match within that time must not fire, because
    // the samples before the trigger are not all recorded yet.
    EXPECT_GE(cap.triggerTime - armedAt, 1024 * 2560) << "not before the pre-trigger was recorded";
    EXPECT_EQ(emulator::BenchScenario::CounterAt(cap.triggerTime), 0x9C);
    EXPECT_NE(emulator::BenchScenario::CounterAt(cap.triggerTime - 2560), 0x9C)
        << "the value appeared after the pre-trigger filled, not before";
}

TEST_F(ProbeLinkEmulatorTest, CompressedCaptureOfBenchSumsToTheSpan) {
    Install("bench,instant");
    ASSERT_EQ(LASetSampleRate(0, 4, 1, 0), 1);
    ASSERT_EQ(LASetThresholdVolt(0, 1.2f, 1.2f), 1);
    ASSERT_NE(LASetPreTrigger(0, 0) + 1, 0u);
    TriggerSetting a{}, b{};
    a.edgeEnable = 1;
    ASSERT_EQ(LASetTrigger(0, 0, &a, &b, 4), 1);
    Samples s{};
    ASSERT_TRUE(Capture(s, 4, true, 0, true));
    std::int64_t total = 0;
    for (int p = 0; p < 1024; ++p) {
        // Samples come in pairs: the even word is the value, and the low 32 bits of the odd word
        // are its run length minus one. A value held for five periods stores 4.
        total += static_cast<std::int64_t>(s[2 * p + 1] & 0xFFFFFFFF) + 1;
        // Neighbouring runs must differ, or they would be one run. The first pair has none before
        // it.
        if (p) {
            EXPECT_NE(s[2 * p], s[2 * p - 2]);
        }
    }
    const auto cap = emu->LastCapture();
    // Rate 4 has a period of 20 ns, so the run lengths times 20 must cover the capture from its
    // first sample to its completion without a gap.
    EXPECT_EQ(total * 20, cap.completionTime - cap.firstSampleTime);
    EXPECT_EQ(s[0] & 1, 1u) << "the capture starts at the triggering ACLK edge";
}

TEST_F(ProbeLinkEmulatorTest, ExternalClockSamplesAtEveryRisingClockEdge) {
    // Rates 0 and 10 unpack the dump in opposite orders, while the registers for an external clock
    // name no order, so the capture is tried after each of them.
    for (int previous : {0, 10}) {
        Install("counter,instant");
        ASSERT_EQ(LASetSampleRate(0, previous, 0, 0), 1);
        ASSERT_EQ(LASetSampleRate(0, 0, 0, 1), 1);  // ACLK
        ASSERT_EQ(LASetThresholdVolt(0, 1.2f, 1.2f), 1);
        ASSERT_NE(LASetPreTrigger(0, 25), 0u);
        Samples s{};
        ASSERT_TRUE(Capture(s, 0, false, 25));
        // ACLK is bit 0 of the counter, so it rises on every second count: samples step by two and
        // are odd.
        for (int i = 1; i < 2048; ++i) ASSERT_EQ(s[i], s[i - 1] + 2) << previous << " " << i;
        EXPECT_EQ(s[0] % 2, 1u);
    }
}

TEST_F(ProbeLinkEmulatorTest, EepromCalibrationRoundTrip) {
    Install("instant,erased");
    std::uint16_t w = 0;
    ASSERT_EQ(LAReadEE(0, 0, &w), 1);
    EXPECT_EQ(w, 0xFFFF);
    ASSERT_EQ(LAEraseEE(0), 1);
    // Stored at addresses 0 to 5. With them, an input of 2.5 must give 0.2 below; after the erase
    // the formula gives 2.05 - 1.25 = 0.8, which shows that the words are really used.
    const int words[] = {1, 1700, 699, 1700, 699, 27};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(LAWriteEE(0, i, words[i]), 1);
    for (int i : {100, 101, 102}) ASSERT_EQ(LAWriteEE(0, i, 0), 1);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(LAReadEE(0, i, &w), 1);
        EXPECT_EQ(w, words[i]);
    }
    EXPECT_EQ(emu->EepromWord(0, 101), 0);
    EXPECT_NEAR(LAXiuZheng(0, 2.5f, 0), 0.2f, 0.01f);
    ASSERT_EQ(LAEraseEE(0), 1);
    ASSERT_EQ(LAReadEE(0, 3, &w), 1);
    EXPECT_EQ(w, 0xFFFF);
    EXPECT_NEAR(LAXiuZheng(0, 2.5f, 1), 0.8f, 0.01f) << "erased: uncalibrated, 2.05 - V / 2";
    // The emulator's own calibrated EEPROM must lead to the same 0.2, here with a tighter
    // tolerance.
    Install("instant,calibrated");
    EXPECT_NEAR(LAXiuZheng(0, 2.5f, 0), 0.2f, 0.0001f);
}

TEST_F(ProbeLinkEmulatorTest, UnplugAndReplugAtTheSamePort) {
    Install("instant");
    EXPECT_EQ(LACheck(0), 1);
    emu->Unplug();
    EXPECT_EQ(LACheck(0), 0);
    std::uint64_t levels = 0;
    std::int32_t done = 0;
    // While the instrument is gone the exports return 0. After the replug they work again with no
    // new search.
    EXPECT_EQ(LAReadLogic(0, &levels, &done), 0);
    EXPECT_EQ(LASetSampleRate(0, 3, 0, 0), 0);
    emu->Replug();
    EXPECT_EQ(LACheck(0), 1) << "same index, same location";
    EXPECT_EQ(LASetSampleRate(0, 3, 0, 0), 1);
    // The third command falls inside the flush and pulls the instrument out. Two refused opens
    // then use up replug=2, so two checks fail and the third succeeds.
    Install("instant,unplug=3,replug=2");
    EXPECT_EQ(LASetSampleRate(0, 3, 0, 0), 0) << "pulled out in the middle of the flush";
    EXPECT_EQ(LACheck(0), 0);
    EXPECT_EQ(LACheck(0), 0);
    EXPECT_EQ(LACheck(0), 1);
}

TEST_F(ProbeLinkEmulatorTest, InjectedFaultsGiveTheStatedResultsWithoutHanging) {
    // Broken exchanges are the point of this test, so violations noted by the emulator must not
    // fail it in TearDown.
    expectClean = false;
    // A dropped acknowledge fails the configuration export after one (virtual) timeout.
    Install("instant");
    ASSERT_EQ(LASetSampleRate(0, 10, 0, 0), 1);
    std::int64_t before = emu->Clock().Now();
    emu->DropNextReply();
    EXPECT_EQ(LASetPreTrigger(0, 25), 0u);
    // At least, and not exactly, 10 s: ProbeLink's own sleeps move the same clock.
    EXPECT_GE(emu->Clock().Now() - before, 10'000'000'000ll);
    EXPECT_EQ(LASetPreTrigger(0, 25) & 0x3FF, 768u) << "the next configuration works again";
    // A short status reply: LAReadLogic returns 2 and leaves its outputs alone.
    std::uint64_t levels = 77;
    // 5 is neither of the two values a poll reports, so an untouched output can be told from a
    // written one.
    std::int32_t done = 5;
    emu->CutNextStatus();
    EXPECT_EQ(LAReadLogic(0, &levels, &done), 2);
    EXPECT_EQ(levels, 77u);
    EXPECT_EQ(done, 5);
    EXPECT_EQ(LAReadLogic(0, &levels, &done), 1);
    // A late reply is missing within the timeout, so its command counts as unacknowledged.
    emu->DelayNextReply();
    EXPECT_EQ(LASetThresholdVolt(0, 1.0f, 1.0f), 0);
    // Stale bytes before a bracket reply: a stray byte followed by two bytes whose second is
    // the echo is accepted; a single stray byte before the one-byte echo is not.
    emu->StaleBeforeNextBracket(0, 2);
    EXPECT_EQ(LASetSampleRate(0, 9, 0, 0), 1);
    emu->StaleBeforeNextBracket(0, 1);
    EXPECT_EQ(LASetSampleRate(0, 8, 0, 0), 0);
    // The same call succeeds when repeated, so the stray byte spoils only one configuration.
    EXPECT_EQ(LASetSampleRate(0, 8, 0, 0), 1);
    // Options schedule the same faults for programs that only see ProbeLink.h.
    Install("instant,cutstatus=1");
    EXPECT_EQ(LAReadLogic(0, &levels, &done), 2);
}

TEST_F(ProbeLinkEmulatorTest, AWaitingCaptureOfQuietNeverCompletes) {
    Install("quiet,instant");
    ASSERT_EQ(LASetSampleRate(0, 10, 0, 0), 1);
    TriggerSetting a{}, b{};
    a.edgeEnable = 1;
    ASSERT_EQ(LASetTrigger(0, 0, &a, &b, 10), 1);
    Samples s{};
    // Fifty polls see no ACLK edge, so Capture() gives up before the memory read, and the bracket
    // opened for arming stays open.
    EXPECT_FALSE(Capture(s, 10, true, 25, false, 50));
    EXPECT_TRUE(emu->BracketOpen()) << "the capture is still armed";
}

TEST_F(ProbeLinkEmulatorTest, ARunningClockCompletesTheCaptureAfterItsDuration) {
    // Not instant: the virtual clock advances only by ProbeLink's sleeps and the test.
    std::string error;
    // The test, the backend and the sleep hook share this clock, so the test decides when time
    // passes.
    auto clock = std::make_shared<emulator::VirtualClock>();
    auto owned = EmulatorBackend::Create("counter", &error, clock);
    ASSERT_TRUE(owned);
    emu = owned.get();
    probelink::InstallBackend(std::move(owned));
    probelink::InstallSleep([clock](std::uint32_t ms) { clock->Advance(ms * 1'000'000ll); });
    std::int32_t count = 0;
    std::uint32_t locations[16];
    ASSERT_EQ(SearchLA(&count, locations), 1);
    ASSERT_EQ(LASetSampleRate(0, 17, 0, 0), 1);
    ASSERT_EQ(LASetThresholdVolt(0, 1.2f, 1.2f), 1);
    ASSERT_NE(LASetPreTrigger(0, 25), 0u);
    ASSERT_EQ(LATrigPre(0, 0, 0, 0, 163840, 25), 1);
    std::uint64_t levels = 0;
    // Starts at 1, so the check for 0 proves that the poll wrote it. At 163840 ns a sample, 2048
    // samples take about 0.34 s, and hardly any time has passed since arming.
    std::int32_t done = 1;
    ASSERT_EQ(LAReadLogic(0, &levels, &done), 1);
    EXPECT_EQ(done, 0);
    // Jumps straight to the completion time, after which a single poll must report the capture as
    // done.
    clock->Reach(emu->LastCapture().completionTime);
    ASSERT_EQ(LAReadLogic(0, &levels, &done), 1);
    EXPECT_EQ(done, 1);
    Samples s{};
    ASSERT_EQ(LATrigLast(0, s.data()), 1);
    EXPECT_EQ(s[2047], s[0] + 2047);
}

}  // namespace
