// SPDX-License-Identifier: GPL-3.0-or-later
// Captures as the instrument records them: sample rates, pre-trigger position, forced and
// triggered captures, trigger units and their combination, compression, external clock and
// completion time.
#include <gtest/gtest.h>

#include "BenchScenario.h"
#include "EmulatorHost.h"
#include "SampleStream.h"

namespace {

using namespace emutest;
using emulator::EmulatorOptions;
using Words = std::array<std::uint64_t, 2048>;

// Runs whole captures against the emulated instrument: a Programming is turned into register
// values, the host arms the capture and polls it, and the 2048 words read back are compared with
// what the scenario gives at those times. The counter scenario makes each word predictable, the
// bench scenario supplies real signals and the quiet one never changes. LastCapture tells when the
// capture started and triggered, and Violations lists breaches of the protocol. A capture must be
// programmed before it is armed and complete before its memory is read.
constexpr std::uint64_t kMask34 = (std::uint64_t{1} << 34) - 1;

EmulatorOptions Instant(const std::string& scenario) {
    EmulatorOptions o;
    o.scenario = scenario;
    // Captures that can finish do so without waiting in real time, which is why a few polls are
    // enough.
    o.instant = true;
    return o;
}

// The registers of one trigger unit, placed as the library places them.
struct Unit {
    int edgeSignal = 0;
    // Type 0 is the rising edge. Tests that trigger on data alone leave this at 3.
    int edgeType = 3;
    bool data = false;
    // The mask picks the signals to compare. With dataCompare 0 the masked levels must equal max,
    // and min plays no part.
    std::uint64_t mask = 0, min = 0, max = 0;
    int dataCompare = 0;
    bool duration = false;
    std::uint64_t durMin = 0, durMax = 0;
    int durationCompare = 0;
    bool relative = false;
    std::uint64_t relMask = 0, relValue = 0;
    int relPosition = 0;

    std::vector<std::pair<int, std::uint64_t>> Registers(int u) const {
        // Each unit has its own block of eight register numbers, of which it fills seven: 0 to 6
        // for the first and 8 to 14 for the second. Numbers 7 and 15 stay free for the settings
        // that Program adds.
        const int r = 8 * u;
        // These bits switch a condition off, hence the negations: a unit with no condition has
        // bits 35, 36 and 37 all set. The casts to 64 bits come first because shifting an int this
        // far is undefined.
        const std::uint64_t off = (std::uint64_t(!data) << 35) | (std::uint64_t(!duration) << 36) |
                                  (std::uint64_t(!relative) << 37) | (std::uint64_t(relPosition) << 38);
        return {
            {r, relValue | (std::uint64_t(edgeSignal) << 34)},
            {r + 1, relMask | (std::uint64_t(dataCompare) << 34) | (std::uint64_t(durationCompare) << 37)},
            {r + 2, max | off},
            {r + 3, min | (std::uint64_t(edgeType) << 38)},
            {r + 4, mask},
            {r + 5, durMax},
            {r + 6, durMin}};
    }
};

struct Programming {
    // For an internal clock this selects the sample period; with external set it selects the clock
    // signal instead.
    int rate = 10;
    bool compress = false;
    bool external = false;
    // Counts pairs of samples from the trigger on, out of 1024. At 768, (1024 - 768) * 2 = 512
    // samples come before the trigger, so word 512 is the trigger sample.
    int post = 768;
    // With both units on, 0 triggers at the first that matches and 1 when both have matched.
    int combine = 0;
    bool unitA = true, unitB = false;
    Unit a, b;
};

std::uint64_t Reg7(const Programming& s) {
    // Bits 32 and 33 switch the two units on, separately from the conditions in their own
    // registers.
    return EmulatorHost::RateRegister7(s.rate, s.compress, s.external) | (std::uint64_t(s.unitA) << 32) |
           (std::uint64_t(s.unitB) << 33);
}

void Program(EmulatorHost& host, const Programming& s) {
    auto regs = s.a.Registers(0);
    // The registers of both units are written even when one is off, so nothing from earlier
    // programming remains in them.
    for (auto r : s.b.Registers(1)) regs.push_back(r);
    regs.push_back({7, Reg7(s)});
    regs.push_back({15, Reg15(s.post, EmulatorHost::ClockMode(s.rate, s.compress, s.external), s.combine)});
    host.Configure(regs);
}

// Programs, arms, polls until done (at most `polls` times) and reads the memory.
std::optional<Words> Capture(EmulatorBackend& emu, const Programming& s, bool forced, int order,
                             int polls = 3) {
    // The registers live in the backend, not in the host, so what an earlier host programmed still
    // has its effect on this capture.
    EmulatorHost host(emu);
    Program(host, s);
    // The second flag is set only for a compressed capture that waits for its trigger.
    host.Arm(forced, s.compress && !forced);
    bool done = false;
    for (int i = 0; i < polls && !done; ++i) done = host.PollDone();
    // Returns before the memory is read, since reading it too early would be recorded as a
    // violation.
    if (!done) return std::nullopt;
    return host.Collect(order);
}

TEST(CaptureTest, ForcedCounterCaptureIsConsecutiveWithTheTriggerAtThePresetSample) {
    for (int rate : {0, 1, 2, 3, 9, 10, 17}) {
        for (int post : {768, 512, 1013, 1, 0}) {
            EmulatorBackend emu(Instant("counter"));
            Programming s;
            s.rate = rate;
            s.post = post;
            const auto w = Capture(emu, s, true, EmulatorHost::Order(rate, false));
            ASSERT_TRUE(w) << rate;
            for (int i = 1; i < 2048; ++i) {
                // Counts wrap at 34 bits, one for each signal.
                ASSERT_EQ((*w)[i], ((*w)[i - 1] + 1) & kMask34)
                    << "rate " << rate << " post " << post << " word " << i;
            }
            const auto cap = emu.LastCapture();
            // Examples: a post of 1013 leaves 22 samples before the trigger, 1 leaves 2046 and 0
            // leaves 2048.
            const int pre = (1024 - post) * 2;
            EXPECT_EQ(cap.preTriggerSamples, pre);
            EXPECT_TRUE(cap.forced);
            EXPECT_EQ(cap.periodNs, emulator::RatePeriodNs(rate));
            // The counter's value is the sample time divided by the period.
            const std::uint64_t atTrigger =
                static_cast<std::uint64_t>(cap.triggerTime / cap.periodNs) & kMask34;
            // Works from word 0 because with a post of 0 the trigger sample would be word 2048,
            // one past the end of the memory.
            EXPECT_EQ((*w)[0] + static_cast<std::uint64_t>(pre), atTrigger) << rate << " " << post;
            EXPECT_TRUE(emu.Violations().empty()) << emu.Violations().front();
        }
    }
}

TEST(CaptureTest, MemoryBlocksInterleaveInTheOrderTheSelectorsImply) {
    for (int rate : {0, 2}) {
        EmulatorBackend emu(Instant("counter"));
        Programming s;
        s.rate = rate;
        EmulatorHost host(emu);
        Program(host, s);
        host.Arm(true, false);
        ASSERT_TRUE(host.PollDone());
        ASSERT_TRUE(host.Open());
        // Reads the raw bytes instead of using Collect, which would already put the words in
        // order.
        host.Frame(emulator::kOpReadMemory);
        const auto bytes = host.ReadBytes(emulator::kMemoryBytes);
        ASSERT_EQ(bytes.size(), emulator::kMemoryBytes);
        host.Close();
        // Word 0 is odd or even bytes of block 0; word 1 the others; consecutive counts.
        std::uint64_t e = 0, o = 0;
        // Five bytes make 40 bits, enough for the 34 signals. The low byte comes first, and the
        // two words take turns byte by byte: e is built from bytes 0, 2, 4, 6 and 8, o from 1, 3,
        // 5, 7 and 9.
        for (int k = 0; k < 5; ++k) {
            e |= std::uint64_t{bytes[2 * k]} << (8 * k);
            o |= std::uint64_t{bytes[2 * k + 1]} << (8 * k);
        }
        if (rate == 0) {
            EXPECT_EQ(o, e + 1) << "order 1: even bytes hold the lower-indexed word";
        } else {
            EXPECT_EQ(e, o + 1) << "order 0: odd bytes hold the lower-indexed word";
        }
    }
}

TEST(CaptureTest, RisingEdgeOnAclkTriggersAtAnAclkEdge) {
    for (int rate : {3, 5, 8}) {
        EmulatorBackend emu(Instant("bench"));
        Programming s;
        s.rate = rate;
        s.a.edgeSignal = 0;
        s.a.edgeType = 0;
        const auto w = Capture(emu, s, false, EmulatorHost::Order(rate, false));
        ASSERT_TRUE(w);
        // The trigger sample is the first high one, and the sample just before it is still low.
        EXPECT_EQ((*w)[512] & 1, 1u) << rate;
        EXPECT_EQ((*w)[511] & 1, 0u) << rate;
        EXPECT_FALSE(emu.LastCapture().forced);
        EXPECT_TRUE(emu.Violations().empty());
    }
}

TEST(CaptureTest, DataTriggerOnTheCounterFiresWhereTheValueFirstAppearsAfterThePreTrigger) {
    for (int value : {0x00, 0x37, 0xA5, 0xFF}) {
        EmulatorBackend emu(Instant("bench"));
        Programming s;
        s.rate = 10;  // 1.28 us: the counter steps about every 8 samples
        s.a.data = true;
        for (int k = 0; k < 8; ++k) s.a.mask |= std::uint64_t{1} << (18 + 2 * k);
        // Spreads the value over the counter's signals. For 0x37 bits 0, 1, 2, 4 and 5 are set, so
        // signals 18, 20, 22, 26 and 28 must be high.
        for (int k = 0; k < 8; ++k) s.a.max |= std::uint64_t((value >> k) & 1) << (18 + 2 * k);
        // Taken before the capture, because the expected trigger time is counted from here.
        const std::int64_t start = emu.Clock().Now();
        const auto w = Capture(emu, s, false, 0);
        ASSERT_TRUE(w);
        const std::uint64_t at = (*w)[512] & s.a.mask;
        EXPECT_EQ(at, s.a.max);
        // Expected: the first sample at or after the pre-trigger samples whose counter matches.
        const std::int64_t period = 1280;
        // Repeats the search independently of the emulator. It starts at 512 because a match
        // during the pre-trigger samples must not fire, and it ends because the counter stays on
        // each value for several samples.
        std::int64_t n = 512;
        while (emulator::BenchScenario::CounterAt(start + n * period) != value) ++n;
        EXPECT_EQ(emu.LastCapture().triggerTime, start + n * period) << value;
    }
}

TEST(CaptureTest, EitherUnitTriggersAtTheEarlierAndBothAtTheLater) {
    // Counter at 20 ns: unit A waits for low nibble 5, unit B for low nibble 9.
    Programming s;
    s.rate = 4;
    s.unitB = true;
    s.a.data = s.b.data = true;
    // Compares the lowest four signals, which are the low nibble of the count.
    s.a.mask = s.b.mask = 0xF;
    s.a.max = 5;
    s.b.max = 9;
    for (int combine : {0, 1}) {
        EmulatorBackend emu(Instant("counter"));
        const std::int64_t start = emu.Clock().Now();
        s.combine = combine;
        const auto w = Capture(emu, s, false, 0);
        ASSERT_TRUE(w);
        // The search starts at sample 512 after the start, whose count is start / 20 + 512.
        const std::uint64_t from = static_cast<std::uint64_t>(start / 20 + 512) & 0xF;
        // Samples to wait until the nibble matches, modulo 16. If the search starts at nibble 7,
        // value 5 is 14 samples away and value 9 is 2 away, so combine 0 fires after 2 and combine
        // 1 after 14. The nibble is never 5 and 9 at once, so the match of one unit has to be
        // remembered until the other one matches.
        const std::uint64_t to5 = (5 - from) & 0xF, to9 = (9 - from) & 0xF;
        const std::uint64_t expected = combine == 0 ? std::min(to5, to9) : std::max(to5, to9);
        EXPECT_EQ(emu.LastCapture().triggerTime, start + static_cast<std::int64_t>(512 + expected) * 20)
            << combine;
        EXPECT_EQ((*w)[512] & 0xF, (from + expected) & 0xF);
    }
    // Only unit B active: A's conditions are ignored.
    EmulatorBackend emu(Instant("counter"));
    s.combine = 0;
    // Its condition stays in the registers, and only the enable bit is cleared. If the unit still
    // took part, the capture could stop at nibble 5.
    s.unitA = false;
    const auto w = Capture(emu, s, false, 0);
    ASSERT_TRUE(w);
    EXPECT_EQ((*w)[512] & 0xF, 9u);
}

TEST(CaptureTest, DurationCountsSamplesWhileTheDataConditionHolds) {
    // Counter bit 4 is high for 16 samples of every 32; "Equal to Max" 5 fires on the fifth
    // consecutive high sample counted from the start of the search.
    for (int compare : {0, 3}) {
        EmulatorBackend emu(Instant("counter"));
        const std::int64_t start = emu.Clock().Now();
        Programming s;
        s.rate = 6;
        s.a.data = true;
        s.a.mask = 1u << 4;
        s.a.max = 1u << 4;
        s.a.duration = true;
        s.a.durMin = 5;
        // With compare 0 the run must reach exactly 5. With compare 3 the limits are 5 and 9, and
        // a growing run gets to the lower one first, so both settings are expected to fire at the
        // same sample.
        s.a.durMax = compare == 0 ? 5 : 9;
        s.a.durationCompare = compare;
        ASSERT_TRUE(Capture(emu, s, false, 0));
        std::int64_t held = 0, n = 512;
        for (;; ++n) {
            const std::uint64_t v = static_cast<std::uint64_t>(start / 80 + n);
            // A run under way at sample 512 counts only from there. If the low five bits of the
            // count are 20 at that point, the fifth high sample has 24. If they are 29, three
            // samples pass, the run is reset, and the trigger waits for the next high half.
            held = (v & 16) ? held + 1 : 0;
            if (held == 5) break;
        }
        EXPECT_EQ(emu.LastCapture().triggerTime, start + n * 80) << compare;
    }
}

TEST(CaptureTest, RelativeValueIsCheckedBesideTheEdge) {
    // Rising edge of counter bit 2 (every 8 samples); relative: bit 3 of the previous sample set.
    EmulatorBackend emu(Instant("counter"));
    Programming s;
    s.rate = 6;
    s.a.edgeSignal = 2;
    s.a.edgeType = 0;
    s.a.relative = true;
    s.a.relMask = 1u << 3;
    s.a.relValue = 1u << 3;
    // Position 2 looks at the sample before the edge. Bit 2 rises at counts 4 and 12 of every 16,
    // where the previous counts are 3 and 11. Only 11 has bit 3 set, so the capture must trigger
    // at 12.
    s.a.relPosition = 2;
    const auto w = Capture(emu, s, false, 0);
    ASSERT_TRUE(w);
    EXPECT_TRUE((*w)[512] & 4u);
    EXPECT_FALSE((*w)[511] & 4u);
    EXPECT_TRUE((*w)[511] & 8u);
}

TEST(CaptureTest, CompressedCaptureHoldsRunsThatSumToTheSpan) {
    for (bool forced : {true, false}) {
        EmulatorBackend emu(Instant("bench"));
        Programming s;
        s.rate = 4;
        s.compress = true;
        s.a.edgeType = 0;
        const auto w = Capture(emu, s, forced, 1);
        ASSERT_TRUE(w);
        const auto cap = emu.LastCapture();
        EXPECT_TRUE(cap.compressed);
        std::int64_t total = 0;
        // The words form 1024 pairs: the levels, then the length of their run less one, in the low
        // 32 bits. A stored 0 is thus a run of one sample.
        for (int p = 0; p < 1024; ++p) total += static_cast<std::int64_t>((*w)[2 * p + 1] & 0xFFFFFFFF) + 1;
        EXPECT_EQ(total * 20, cap.completionTime - cap.firstSampleTime);
        // Expanding the pairs gives the scenario sampled at 20 ns through the thresholds.
        emulator::BenchScenario bench;
        // The memory holds levels after the input thresholds, so the scenario's levels must pass
        // through the same ones before they are compared.
        const auto thr = emulator::InputThresholds::FromCodes(100, 100, bench);
        std::int64_t n = 0;
        for (int p = 0; p < 1024; ++p) {
            if (p > 0) {
                EXPECT_NE((*w)[2 * p], (*w)[2 * p - 2]) << "a new pair starts at a change";
            }
            const std::int64_t len = static_cast<std::int64_t>((*w)[2 * p + 1]) + 1;
            // The first and the last sample of each run are compared, which catches a run that is
            // one sample too long.
            for (std::int64_t k : {std::int64_t{0}, len - 1}) {
                ASSERT_EQ((*w)[2 * p], thr.Apply(bench.Levels(cap.firstSampleTime + (n + k) * 20, 20))) << p;
            }
            n += len;
        }
        // Unlike an uncompressed capture, which has 512 samples ahead of the trigger here, this
        // one has the trigger level in its very first pair.
        if (!forced) {
            EXPECT_EQ((*w)[0] & 1, 1u) << "starts at the rising ACLK edge";
        }
        EXPECT_TRUE(emu.Violations().empty());
    }
}

TEST(CaptureTest, ExternalClockSamplesAtEachRisingEdge) {
    for (int source : {0, 1}) {
        for (int previousRate : {0, 2}) {
            EmulatorBackend emu(Instant("counter"));
            EmulatorHost host(emu);
            Programming before;
            before.rate = previousRate;
            Program(host, before);  // the external clock keeps this rate's byte order
            Programming s;
            s.external = true;
            // Source 0 is ACLK on signal 0 and source 1 is BCLK on signal 1.
            s.rate = source;
            const auto w = Capture(emu, s, true, EmulatorHost::Order(previousRate, false));
            ASSERT_TRUE(w);
            // The clock is a bit of the counter itself: bit 0 rises at every second count and bit
            // 1 at every fourth.
            const std::uint64_t step = source == 0 ? 2 : 4;
            for (int i = 1; i < 2048; ++i) ASSERT_EQ((*w)[i], (*w)[i - 1] + step) << i;
            // Bit 0 rises at odd counts, such as 1, 3 and 5. Bit 1 rises at 2, 6 and 10, which
            // leave 2 when divided by 4.
            EXPECT_EQ((*w)[0] % step, source == 0 ? 1u : 2u);
            EXPECT_TRUE(emu.LastCapture().external);
        }
    }
}

TEST(CaptureTest, AWaitingCaptureWhoseTriggerNeverComesStaysNotDone) {
    // Quiet never triggers, not even on a bus value that its all-low inputs show.
    Programming dataZero;
    dataZero.a.data = true;
    // With max left at 0 this asks for eight low signals, which the quiet inputs do show.
    dataZero.a.mask = 0xFF;
    EmulatorBackend quietData(Instant("quiet"));
    EXPECT_FALSE(Capture(quietData, dataZero, false, 0, 5));
    EmulatorBackend quietForced(Instant("quiet"));
    EXPECT_TRUE(Capture(quietForced, dataZero, true, 0, 5)) << "forcing still works";
    EmulatorBackend emu(Instant("quiet"));
    Programming s;
    s.a.edgeType = 0;
    EXPECT_FALSE(Capture(emu, s, false, 0, 5));
    // Polling without success leaves the capture armed.
    EXPECT_TRUE(emu.LastCapture().armed);
    EXPECT_FALSE(emu.LastCapture().triggered);
    EmulatorHost host(emu);
    host.Collect(0);
    // Exactly one: the captures above gave up without touching the memory, so only this early read
    // is recorded.
    ASSERT_EQ(emu.Violations().size(), 1u);
    EXPECT_NE(emu.Violations()[0].find("memory read before a capture completed"), std::string::npos);
}

TEST(CaptureTest, CompressedMemoryOfAnInputThatNeverChangesNeverFills) {
    EmulatorBackend emu(Instant("quiet"));
    const std::int64_t before = emu.Clock().Now();
    Programming s;
    s.rate = 17;
    s.compress = true;
    // A new pair starts only at a change of the inputs, so without any change the memory can't
    // fill, even when the capture is forced and instant.
    EXPECT_FALSE(Capture(emu, s, true, 1));
    EXPECT_FALSE(emu.LastCapture().triggered);
    EXPECT_EQ(emu.Clock().Now(), before) << "virtual time did not jump ahead";
}

TEST(CaptureTest, WithoutInstantTheCaptureTakesItsRealDuration) {
    EmulatorOptions o = Instant("counter");
    o.instant = false;
    // The test keeps its own handle to the clock it gives the backend, so it can move the time
    // between polls.
    auto clock = std::make_shared<emulator::VirtualClock>();
    EmulatorBackend emu(o, clock);
    Programming s;
    s.rate = 17;  // 163.84 us per sample: 2048 samples take about 335 ms
    s.post = 512;
    EmulatorHost host(emu);
    Program(host, s);
    const std::int64_t start = clock->Now();
    host.Arm(true, false);
    EXPECT_FALSE(host.PollDone());
    const auto cap = emu.LastCapture();
    // From the first to the last of 2048 samples there are 2047 periods: 2047 * 163,840 =
    // 335,380,480 ns.
    EXPECT_EQ(cap.completionTime, start + 2047 * std::int64_t{163840})
        << "the pre-trigger samples from the start, the trigger at sample 1024, then the rest";
    // One nanosecond before the end the capture must still be running, which pins the completion
    // time from both sides.
    clock->Reach(cap.completionTime - 1);
    EXPECT_FALSE(host.PollDone());
    clock->Reach(cap.completionTime);
    EXPECT_TRUE(host.PollDone());
    const auto w = host.Collect(0);
    EXPECT_EQ(w[1], w[0] + 1);
    EXPECT_TRUE(emu.Violations().empty());
}

TEST(CaptureTest, ClearingTheRunBitEarlyAbandonsTheCapture) {
    EmulatorOptions o = Instant("counter");
    o.instant = false;
    auto clock = std::make_shared<emulator::VirtualClock>();
    EmulatorBackend emu(o, clock);
    Programming s;
    s.rate = 17;
    EmulatorHost host(emu);
    Program(host, s);
    host.Arm(true, false);
    // Collecting here ends the run while samples are still being taken, and also counts as a read
    // before completion.
    host.Collect(0);
    EXPECT_EQ(emu.Violations().size(), 1u);
    // Ten seconds is far more than the 335 ms the capture would have needed, so a poll would
    // report it done if it were still running.
    clock->Advance(10'000'000'000);
    EXPECT_FALSE(host.PollDone()) << "an abandoned capture never completes";
}

}  // namespace
