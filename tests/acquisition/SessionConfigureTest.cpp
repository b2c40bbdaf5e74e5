// SPDX-License-Identifier: GPL-3.0-or-later
// Instrument search, calibration and the configuration steps, byte by byte through the
// scripted backend (one thread).
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingPrompts.h"
#include "acquisition/HardwareSession.h"
#include "probelink/ScriptedBackend.h"

namespace {

using namespace probelink::testing;

// Runs a HardwareSession against a scripted backend that stands in for the USB instrument, and
// checks what the session sends, stores and tells the user. The fixture installs the backend, lets
// the session find one instrument and clears the recorded writes; a test then sets session fields,
// runs a configuration step and reads back the last value sent to a register byte. The search
// tests install a backend of their own with other serial numbers, and the refinement tests work on
// capture memory alone. The installed backend is shared by the process, so a test that installs
// one takes it out again.
constexpr int kSelector1Address = 37;  // register 7, bits 16–23
constexpr int kSelector2Address = 38;  // register 7, bits 24–31
// Addresses run five bytes to a register: register 7 starts at 7 * 5 = 35, so the two thresholds
// are its bytes 0 and 1, the selectors above are bytes 2 and 3, and register 15 byte 1 is 15 * 5 +
// 1 = 76.
constexpr int kThresholdAAddress = 35;
constexpr int kThresholdBAddress = 36;
constexpr int kControlClockAddress = 76;  // register 15, bits 8–15: clock mode in bits 2–3

// The last value written to a register byte, or −1.
int LastWrite(const Script& s, int address) {
    // No byte can be −1, so a register that was never written stays distinct from one written with
    // 0.
    int v = -1;
    // Runs on to the end instead of stopping at the first match, because the instrument keeps the
    // value that arrived last.
    for (auto [a, value] : RegisterWrites(s.writes))
        if (a == address) v = value;
    return v;
}

struct SessionFixture : ::testing::Test {
    void SetUp() override {
        script = InstallScriptedBackend({0x11});
        // Must be in place before the search and the configuration steps, which fail when the
        // instrument does not acknowledge.
        script->responder = EchoAcknowledge;
        session.SetPrompts(&prompts);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // session without an instrument.
        ASSERT_EQ(session.SearchInstrument(), 1);
        // Drops what the search itself sent; from here the record holds the writes of the test
        // alone.
        script->writes.clear();
    }
    void TearDown() override { probelink::InstallBackend(nullptr); }

    std::shared_ptr<Script> script;
    // Declared before the session, which is given its address, so it is destroyed after it.
    RecordingPrompts prompts;
    HardwareSession session;
};

TEST_F(SessionFixture, CompressedRateIsRaisedToFiftyMegasamples) {
    session.capture.Edit([](CaptureBuffer& c) { c.compressed = 1; });
    // Index 2 is out of reach with compression on; the step corrects the session's own field to 4
    // and sends the corrected index to both selectors.
    session.rateIndex = 2;
    EXPECT_EQ(session.Configure(CMD_SET_RATE), 1);
    EXPECT_EQ(session.rateIndex, 4);
    EXPECT_EQ(LastWrite(*script, kSelector1Address), 4);
    EXPECT_EQ(LastWrite(*script, kSelector2Address), 4);
    EXPECT_EQ(session.status, STATUS_CONNECT);
}

TEST_F(SessionFixture, ExternalClockFromBclkClearsCompression) {
    session.capture.Edit([](CaptureBuffer& c) { c.compressed = 1; });
    session.externalClock = 1;
    session.externalSource = 1;
    EXPECT_EQ(session.Configure(CMD_SET_RATE), 1);
    EXPECT_EQ(session.capture.Compressed(), 0);
    // Back to plain memory: 2048 words are 2048 samples, where compressed pairs would give 1024
    // with zero counts.
    EXPECT_EQ(session.capture.SampleCount(), 2048);
    EXPECT_EQ(LastWrite(*script, kSelector1Address), 20);
    EXPECT_EQ(LastWrite(*script, kSelector2Address), 20);
    // An unwritten byte would read as −1 and give 3 here, so the check cannot pass without a
    // write.
    EXPECT_EQ((LastWrite(*script, kControlClockAddress) >> 2) & 3, 2);
}

TEST_F(SessionFixture, PreTriggerSetsPresetTriggerSample) {
    // Shares of the 2048 samples: 25 % is 512 and 100 % is 2048. At 1 % the plain share is 20.48,
    // yet the step settles on 22, so it is neither cut nor rounded to the nearest sample.
    const std::pair<int, int> cases[] = {{25, 512}, {50, 1024}, {1, 22}, {100, 2048}};
    for (auto [percent, sample] : cases) {
        session.preTriggerPercent = percent;
        EXPECT_EQ(session.Configure(CMD_SET_PRETRIGGER), 1);
        EXPECT_EQ(session.presetTriggerSample, sample) << percent;
    }
}

TEST_F(SessionFixture, TriggerStepMovesTriggerSampleAndForcesUnitB) {
    session.preTriggerPercent = 50;
    session.EditTrigger([](TriggerSetup& t) {
        // Combination 1 uses unit B alone, which the step reports as forceUnit 1. Index 1 of the
        // duration arrays belongs to the same unit.
        t.combination = 1;
        t.durationUnit[1] = 1;  // ns
        t.durationLimitMax[1] = 500;
    });
    session.rateIndex = 6;  // 80 ns
    EXPECT_EQ(session.Configure(CMD_SET_TRIGGER), 1);
    EXPECT_EQ(session.capture.TriggerSample(), 1024);
    EXPECT_EQ(session.forceUnit, 1);
    // 500 ns at 80 ns a sample is 6.25, cut to 6 whole samples.
    EXPECT_EQ(session.Trigger().triggerB.durationMax, 6);
}

TEST_F(SessionFixture, ThresholdsUseTheCalibration) {
    // Ideal values: 2.5 V sends 0.2, code 119; B at 1.5 V sends 1.2, code 108.
    session.SetCalibration({1.7f, 0.7f, 1.7f, 0.7f});
    // Level 0 selects the fixed 2.5 V threshold; the voltage passed along has no effect on it.
    // With the ideal calibration the raw value is the 2.7 V reference less the threshold: 2.7 −
    // 2.5 = 0.2.
    session.SetLevel(0, 0, 0.0f);
    EXPECT_NEAR(session.RawThreshold(0), 0.2f, 1e-5);
    EXPECT_EQ(session.Configure(CMD_SET_LEVELS), 1);
    EXPECT_EQ(LastWrite(*script, kThresholdAAddress), 119);
    EXPECT_EQ(LastWrite(*script, kThresholdBAddress), 108);
    // The fixture's instrument is uncalibrated (erased EEPROM): 2.5 V sends 0.8, code 113.
    session.ReadCalibration();
    // The threshold codes are worked out when the step is sent, so a changed calibration reaches
    // the instrument only by sending the levels again. A larger raw value gives a smaller code:
    // 0.2 is 119, 0.8 is 113, 1.2 is 108.
    EXPECT_EQ(session.Configure(CMD_SET_LEVELS), 1);
    EXPECT_EQ(LastWrite(*script, kThresholdAAddress), 113);
}

TEST_F(SessionFixture, RefusedSettingShowsItsTextAndEntersDemoMode) {
    script->responder = nullptr;  // nothing acknowledges
    EXPECT_EQ(session.ConfigureAll(), 0);
    // One message, although ConfigureAll has several steps: the sample rate comes first and its
    // refusal ends the sequence.
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Set Sample Rate Error!"});
    EXPECT_EQ(session.demo, 1);
    EXPECT_EQ(session.status, STATUS_DEMO);
    // ConfigureAll stopped at the refused step: nothing of the later steps went out.
    const size_t sent = script->writes.size();
    // In demo mode ConfigureAll returns 0 before it sends anything, so the count of writes stays
    // the same.
    EXPECT_EQ(session.ConfigureAll(), 0);
    EXPECT_EQ(script->writes.size(), sent);
}

TEST_F(SessionFixture, RefusedThresholdShowsItsText) {
    // Succeeds while the instrument still answers, which pins the later failure on the threshold
    // step.
    EXPECT_EQ(session.Configure(CMD_SET_RATE), 1);
    script->responder = nullptr;
    EXPECT_EQ(session.Configure(CMD_SET_LEVELS), 0);
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Set Trigger Voltage Error!"});
}

TEST_F(SessionFixture, MessagesComeFromTheTextSource) {
    // With a text source set, the session asks it for the message by id instead of using its
    // built-in English text.
    session.SetTextSource([](int id) { return "text " + std::to_string(id); });
    script->responder = nullptr;
    session.Configure(CMD_SET_TRIGGER);
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"text 10507"});
}

TEST_F(SessionFixture, CalibrationIsReadFromTheEeprom) {
    // Word 0 holding 1 marks the memory as calibrated; words 1 to 4 are the four values in
    // millivolts, so word 3 with 1600 becomes calibration[2] = 1.6.
    script->eeprom = {{0, 1}, {1, 1700}, {2, 700}, {3, 1600}, {4, 650}};
    EXPECT_EQ(session.ReadCalibration(), 1);
    EXPECT_TRUE(session.Calibrated());
    EXPECT_FLOAT_EQ(session.Calibration().calibration[2], 1.6f);
    session.SetLevel(0, 0, 0.0f);
    EXPECT_NEAR(session.RawThreshold(0), 0.2f, 1e-5);
}

TEST_F(SessionFixture, ErasedEepromMeansUncalibrated) {
    script->eeprom.clear();  // every word reads 0xFFFF
    // Starts from values unlike the defaults, so that the checks below prove ReadCalibration puts
    // the defaults back rather than leaving the old values: the reference goes from 3.0 to 2.7.
    session.SetCalibrationValues(HardwareSession::CalibrationValues{{1.7f, 0.7f, 1.7f, 0.7f}, 3.0f, {1, 2}});
    EXPECT_EQ(session.ReadCalibration(), 0);
    EXPECT_FALSE(session.Calibrated());
    EXPECT_FLOAT_EQ(session.Calibration().reference, 2.7f);
    session.SetLevel(0, 0, 0.0f);
    EXPECT_NEAR(session.RawThreshold(0), 0.8f, 1e-5);
}

TEST_F(SessionFixture, FailedEepromReadMeansUncalibrated) {
    script->eepromFails = true;
    EXPECT_EQ(session.ReadCalibration(), 0);
    // A read error ends in the same defaults as erased memory, where the first value is 2.0.
    EXPECT_FLOAT_EQ(session.Calibration().calibration[0], 2.0f);
}

TEST_F(SessionFixture, WriteCalibrationTruncatesTheMillivolts) {
    session.SetCalibration({1.7f, 0.7f, 1.7f, 0.7f});
    EXPECT_EQ(session.WriteCalibration(), 1);
    // 0.7f lies just below 0.7, so its millivolts come to 699.99999 and are cut to 699, while 1.7f
    // lies just above and gives 1700. Comparing the whole map also shows that no other word is
    // written.
    const std::map<std::uint32_t, std::uint16_t> expected = {
        {0, 1}, {1, 1700}, {2, 699}, {3, 1700}, {4, 699}, {5, 27}, {100, 0}, {101, 0}, {102, 0}};
    EXPECT_EQ(script->eeprom, expected);
    EXPECT_EQ(script->Count("ee-erase"), 1);
}

TEST(ThresholdCorrection, EqualCalibrationValuesGiveAConstant) {
    HardwareSession s;
    // Equal values for unit 0 leave no span to divide by. The correction is then the same for any
    // voltage: 1.0 − (2.7 − 1.2) = −0.5.
    s.SetCalibration({1.2f, 1.2f, 1.7f, 0.7f});
    for (float v : {0.0f, 1.0f, 3.0f}) {
        s.SetLevel(0, 10, v);
        EXPECT_NEAR(s.ThresholdCorrection(0), 1.0f - (2.7f - 1.2f), 1e-6);
    }
}

TEST(SearchInstrument, NoInstrumentMeansDemoMode) {
    auto script = InstallScriptedBackend({});
    RecordingPrompts prompts;
    HardwareSession s;
    s.SetPrompts(&prompts);
    EXPECT_EQ(s.SearchInstrument(), 0);
    EXPECT_EQ(s.demo, 1);
    EXPECT_EQ(s.status, STATUS_DEMO);
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Can't find hardware!"});
    EXPECT_EQ(s.ConfigureAll(), 0);
    // Neither the search nor the ConfigureAll after it sends a byte when there is nothing to send
    // it to.
    EXPECT_TRUE(script->writes.empty());
    probelink::InstallBackend(nullptr);
}

TEST(SearchInstrument, SeveralInstrumentsAskWhichOne) {
    auto script = InstallScriptedBackend({0x1, 0xAB, 0x7});
    // Word 0 is set so that Calibrated() below can be true only if the search also read the
    // memory.
    script->eeprom = {{0, 1}, {1, 1000}};
    // The prompt answers with position 1 in the offered list, counted from 0: the instrument with
    // serial 0xAB.
    RecordingPrompts prompts(1);
    HardwareSession s;
    s.SetPrompts(&prompts);
    EXPECT_EQ(s.SearchInstrument(), 1);
    EXPECT_EQ(s.deviceIndex, 1);
    EXPECT_EQ(s.demo, 0);
    EXPECT_EQ(prompts.Offered(), (std::vector<std::uint32_t>{0x1, 0xAB, 0x7}));
    EXPECT_TRUE(s.Calibrated());  // read from the chosen instrument
    EXPECT_TRUE(prompts.Messages().empty());
    probelink::InstallBackend(nullptr);
}

TEST(SearchInstrument, CancelledChoiceMeansDemoMode) {
    auto script = InstallScriptedBackend({0x1, 0x2});
    // −1 is the answer of a cancelled choice. It leads to demo mode as a missing instrument does,
    // but with its own message.
    RecordingPrompts prompts(-1);
    HardwareSession s;
    s.SetPrompts(&prompts);
    EXPECT_EQ(s.SearchInstrument(), 0);
    EXPECT_EQ(s.demo, 1);
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Run in demo mode!"});
    probelink::InstallBackend(nullptr);
}

// ---- automatic setup on an instrument whose busiest signal changes n times per capture ----

// A memory dump (order flag 0) in which signal 2 changes `transitions` times.
Bytes DumpWithTransitions(int transitions) {
    Bytes dump;
    for (int b = 0; b < 1024; ++b) {
        uint64_t words[2];
        // The word index 2b + k alternates between 0 and 4 (bit 2, signal 2) until it reaches the
        // limit, then min holds it there. For 9 transitions, words 0 to 9 go 0, 4, 0 ... 4 and the
        // rest stay 4: nine changes.
        for (int k = 0; k < 2; ++k) words[k] = std::min(2 * b + k, transitions) % 2 == 1 ? 4 : 0;
        // Flag 0: the odd bytes carry the lower-indexed word.
        for (int byte = 0; byte < 5; ++byte) {
            // Five bytes go out per word, so the dump is 1024 * 2 * 5 = 10240 bytes, the two words
            // of a pair interleaved byte by byte.
            dump.push_back(static_cast<uint8_t>(words[1] >> (8 * byte)));
            dump.push_back(static_cast<uint8_t>(words[0] >> (8 * byte)));
        }
    }
    return dump;
}

struct AutoSetCase {
    int transitions;
    std::vector<int> tried;  // rate index of every try
    int finalRate;
};

TEST_F(SessionFixture, AutoSetTakesTenToFiftyTransitionsAsGood) {
    // Takes the waits out of the capture polling; the real sleep is put back at the end of the
    // test.
    probelink::InstallSleep([](std::uint32_t) {});
    std::vector<int> allQuiet = {9, 13, 15, 16};
    // The tries halve the range between 0 and 18: too quiet goes from 9 to (9 + 18) / 2 = 13, then
    // 15, 16 and 17, where it stays until the 19 tries are used up.
    allQuiet.resize(19, 17);
    std::vector<int> allBusy = {9, 4, 2, 1};
    allBusy.resize(19, 0);
    // Both limits, 10 and 50, count as good and end the search on the first try; 9 and 51 miss by
    // one. A search that never succeeds leaves rate index 0, whichever way it went.
    const AutoSetCase cases[] = {
        {9, allQuiet, 0}, {10, {9}, 9}, {50, {9}, 9}, {51, allBusy, 0}, {80, allBusy, 0}};
    for (const auto& c : cases) {
        const Bytes dump = DumpWithTransitions(c.transitions);
        script->responder = [&dump](const Bytes& frame) {
            if (frame[0] == 0xBB) return Bytes{0xBB, 0, 0, 0, 0, 0, 0};  // complete
            if (frame[0] == 0xCC) return dump;
            return EchoAcknowledge(frame);
        };
        std::vector<int> tried;
        // The hook runs once for a finished capture, so it records the rate index each try was
        // made with.
        session.SetDocumentHook([&] { tried.push_back(session.rateIndex); });
        session.AutoSet();
        EXPECT_EQ(tried, c.tried) << c.transitions;
        EXPECT_EQ(session.rateIndex, c.finalRate) << c.transitions;
    }
    probelink::InstallSleep(nullptr);
}

// ---- trigger refinement on a prepared capture ----

struct RefineCase {
    const char* name;
    // 0 takes unit A, 1 takes unit B, 2 takes either and 3 needs both.
    int combination;
    // Edge types: 0 rising, 1 falling, 2 either direction, 3 none.
    int edgeTypeA, signalA;
    int edgeTypeB, signalB;
    int expected;
};

TEST(RefineTriggerSample, FindsTheTriggeringEdge) {
    HardwareSession s;
    // ACLK (signal 0) rises at 500 and falls at 700; BCLK (signal 1) rises at 300.
    for (int i = 0; i < 2048; ++i) {
        uint64_t w = 0;
        if (i >= 500 && i < 700) w |= 1;
        if (i >= 300) w |= 2;
        s.capture.Edit([&](CaptureBuffer& c) { c.words[i] = w; });
    }
    // Within one unit the edge nearest before the trigger wins: "either A" gives 700, not 500.
    // Between two units the earlier result wins: A at 500 and B at 300 give 300. Where no single
    // edge can be named, the sample passed in comes back.
    const RefineCase cases[] = {
        {"rising A", 0, 0, 0, 3, 0, 500},
        {"falling A", 0, 1, 0, 3, 0, 700},
        {"either A", 0, 2, 0, 3, 0, 700},
        {"none keeps T", 0, 3, 0, 3, 0, 1024},
        {"no match keeps T", 0, 1, 1, 3, 0, 1024},
        {"only B", 1, 0, 0, 0, 1, 300},
        {"either: earlier edge", 2, 0, 0, 0, 1, 300},
        {"both keeps T", 3, 0, 0, 0, 1, 1024},
    };
    for (const auto& c : cases) {
        s.EditTrigger([&](TriggerSetup& t) {
            t.combination = c.combination;
            t.triggerA.edgeType = c.edgeTypeA;
            t.triggerA.edgeSignal = c.signalA;
            t.triggerB.edgeType = c.edgeTypeB;
            t.triggerB.edgeSignal = c.signalB;
        });
        EXPECT_EQ(s.RefineTriggerSample(1024), c.expected) << c.name;
    }
}

TEST(RefineTriggerSample, DisabledEdgeAndOuterPositionsAreSafe) {
    HardwareSession s;
    s.capture.Edit([](CaptureBuffer& c) {
        c.words.fill(1);
        c.words[0] = 0;  // the rise at 1 lies below the scanned pairs
    });
    s.EditTrigger([](TriggerSetup& t) { t.triggerA.edgeType = 0; });
    EXPECT_EQ(s.RefineTriggerSample(1024), 1024);
    // The trigger after the last sample (100 % pre-trigger) reads nothing beyond the memory.
    s.EditTrigger([](TriggerSetup& t) { t.triggerA.edgeType = 1; });
    EXPECT_EQ(s.RefineTriggerSample(2048), 2048);
    s.EditTrigger([](TriggerSetup& t) { t.triggerA.edgeEnable = 0; });
    // Makes signal 0 fall at 1000 and rise at 1001. The rising edge would be found if the unit's
    // edge were still enabled, so the unchanged 1024 shows that edgeEnable is honoured.
    s.capture.Edit([](CaptureBuffer& c) { c.words[1000] = 0; });
    s.EditTrigger([](TriggerSetup& t) { t.triggerA.edgeType = 0; });
    EXPECT_EQ(s.RefineTriggerSample(1024), 1024);
}

}  // namespace
