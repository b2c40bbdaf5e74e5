// SPDX-License-Identifier: GPL-3.0-or-later
// The session's settings, their defaults, level and time conversions, and demo captures.
#include "acquisition/HardwareSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/UserPrompts.h"

namespace {

// Fills the constant tables, sets the defaults and converts between level indices and volts and
// between nanoseconds and samples. Scalar settings are read one by one as atomics, while the
// trigger setup is copied whole under its lock. Demo captures put a moving sine into the shared
// capture and then pause. Without a pause clock, the pauses wait on a condition variable that
// RequestExit wakes, so program exit need not sit out a sleep.
constexpr float kFirstPeriods[3] = {2e-9f, 4e-9f, 5e-9f};
constexpr float kLevelPresets[kLevelPresetCount] = {2.50f, 2.60f, 1.65f, 1.75f, 0.98f,
                                                    1.17f, 1.70f, 1.65f, 2.00f, -1.00f};
constexpr float kIdealCalibration[4] = {1.7f, 0.7f, 1.7f, 0.7f};
constexpr float kDefaultReference = 2.7f;
constexpr int kCalibrationPoint1 = 1;
constexpr int kCalibrationPoint2 = 2;

constexpr int kDefaultPreTrigger = 25;
constexpr float kDefaultLevelVolts = 1.5f;

// 100 phases of 0.01 turn make one full turn, so wrapping the phase leaves no jump in the wave.
constexpr int kDemoPhases = 100;
constexpr double kDemoStep = 0.01;
constexpr double kDemoTwoPi = 6.2831852;
constexpr double kDemoAmplitude = 8589934591.0;  // 2^33 - 1
constexpr int kDemoPauseMs = 100;

constexpr float kNsPerSecond = 1e9f;

// Indexed by status code, so the order must follow the STATUS_ constants.
const char* const kStatusTexts[STATUS_COUNT] = {"Configure",
                                                "Connect",
                                                "Searching for hardware",
                                                "Demo",
                                                "Waiting for trigger",
                                                "New Acquisition Completed",
                                                "New Acquisition Start"};

// The default trigger setup: both units on a rising edge of ACLK, unit A alone.
TriggerSetup DefaultTrigger() {
    TriggerSetup t;
    t.triggerA.edgeEnable = 1;
    t.triggerB.edgeEnable = 1;
    return t;
}

std::array<std::string, kRateCount> RateNameTable() {
    std::array<std::string, kRateCount> names;
    for (int i = 0; i < kRateCount; ++i) names[i] = kRateNames[i];
    return names;
}

std::array<float, kRateCount> PeriodTable() {
    std::array<float, kRateCount> periods{};
    // From the fourth entry on, each period doubles the one before: 5 ns is followed by 10, 20, 40
    // and then 80 ns at index 6.
    for (int i = 0; i < kRateCount; ++i) periods[i] = i < 3 ? kFirstPeriods[i] : periods[i - 1] * 2.0f;
    return periods;
}

std::array<float, kLevelPresetCount> LevelPresetTable() {
    std::array<float, kLevelPresetCount> presets{};
    std::copy(std::begin(kLevelPresets), std::end(kLevelPresets), presets.begin());
    return presets;
}

}  // namespace

// The tables never change: filled once here, so that Reset writes nothing the acquisition
// thread may be reading.
HardwareSession::HardwareSession()
    : rateNames(RateNameTable()), samplePeriods(PeriodTable()), levelPresets(LevelPresetTable()) {
    // These values are the reference less each calibration point: 2.7 − 1 = 1.7 and 2.7 − 2 = 0.7,
    // for A and then B. They are set here because Reset leaves the calibration alone.
    std::copy(std::begin(kIdealCalibration), std::end(kIdealCalibration), calibration_.begin());
    calibrationReference_ = kDefaultReference;
    calibrationPoints_ = {kCalibrationPoint1, kCalibrationPoint2};
    Reset();
}

HardwareSession::~HardwareSession() = default;

void HardwareSession::Reset() {
    SetTrigger(DefaultTrigger());
    // stopRequested, idle and busy are the acquisition thread's own: they are at their
    // defaults whenever no command executes, and a command still executing (a run held in
    // the lost-instrument wait) must stay idle 0 so that a stop can reach it.
    deviceIndex = 0;
    demo = 0;
    rateIndex = kDefaultRateIndex;
    externalClock = 0;
    externalSource = 0;
    preTriggerPercent = kDefaultPreTrigger;
    presetTriggerSample = 0;
    for (int l = 0; l < kLevelCount; ++l) {
        levelIndex[l] = kLevelUserIndex;
        levelVolts[l] = kDefaultLevelVolts;
    }
    status = STATUS_SEARCHING;
    forceUnit = 0;
    runMode = RUN_MODE_AUTO;
    liveLevels = 0;
    capture.Reset();
}

TriggerSetup HardwareSession::Trigger() const {
    std::lock_guard lock(settingsMutex_);
    return trigger_;
}

void HardwareSession::SetTrigger(const TriggerSetup& setup) {
    std::lock_guard lock(settingsMutex_);
    trigger_ = setup;
}

void HardwareSession::SetLevel(int level, int index, float volts) {
    if (level < 0 || level >= kLevelCount) return;
    // A negative index becomes preset 0, and one above 10 becomes the typed voltage. Presets
    // ignore `volts`: index 2 stores 1.65 V whatever was passed, while index 10 with 7.5 stores
    // the limit, 6 V.
    index = std::clamp(index, 0, kLevelUserIndex);
    levelIndex[level] = index;
    if (index < kLevelPresetCount)
        levelVolts[level] = levelPresets[index];
    else
        levelVolts[level] = std::clamp(volts, kLevelMinVolts, kLevelMaxVolts);
}

std::pair<int, float> HardwareSession::GetLevel(int level) const {
    // An unknown level reads as a typed 0 V instead of indexing outside the arrays.
    if (level < 0 || level >= kLevelCount) return {kLevelUserIndex, 0.0f};
    return {levelIndex[level].load(), levelVolts[level].load()};
}

float HardwareSession::SamplePeriod() const {
    return samplePeriods[std::clamp(rateIndex.load(), 0, kRateCount - 1)];
}

float HardwareSession::PeriodOfRate(int index) const {
    return samplePeriods[std::clamp(index, 0, kRateCount - 1)];
}

CaptureTiming HardwareSession::CurrentTiming() const {
    // The rate is clamped as in SamplePeriod, so the stamp names the same table entry, and a
    // nonzero clock flag is reduced to 1.
    return CaptureTiming{std::clamp(rateIndex.load(), 0, kRateCount - 1), externalClock.load() != 0 ? 1 : 0,
                         externalSource.load()};
}

// The period is turned into nanoseconds in single precision (80 ns at "12 MS/s", not the
// 79.99… that its float holds), then the count is scaled in double precision.
int64_t HardwareSession::NsToSamples(double ns) const {
    return NsToSamples(ns, SamplePeriod());
}

int64_t HardwareSession::NsToSamples(double ns, float samplePeriod) {
    const double periodNs = samplePeriod * kNsPerSecond;
    // Truncation drops a started sample: 250 ns at 80 ns per sample is 3.125 and gives 3. Negative
    // times also move toward zero, so −250 ns gives −3.
    return static_cast<int64_t>(std::trunc(ns / periodNs));
}

int64_t HardwareSession::SamplesToNs(int64_t n) const {
    const double periodNs = SamplePeriod() * kNsPerSecond;
    // The way back does not restore a dropped remainder: those 3 samples give 240 ns, not 250.
    return static_cast<int64_t>(std::trunc(periodNs * static_cast<double>(n)));
}

const char* HardwareSession::StatusText(int code) {
    // An unknown code gives an empty string, never null, so callers can print the result directly.
    return code >= 0 && code < STATUS_COUNT ? kStatusTexts[code] : "";
}

void HardwareSession::MakeDemoCapture() {
    CaptureWords words{};
    for (int i = 0; i < kCaptureWords; ++i) {
        // Starting from demoPhase_, which moves on by one per capture, makes the wave appear to
        // travel from one capture to the next.
        const int k = (demoPhase_ + i) % kDemoPhases;
        // Adding 1 lifts the sine to 0 … 2, so the value is never negative when cast to unsigned.
        // Phase 0 gives 2^33 − 1, and the peak near phase 25 is about 2^34 − 2.
        const double v = (std::sin(k * kDemoStep * kDemoTwoPi) + 1.0) * kDemoAmplitude;
        words[i] = static_cast<uint64_t>(std::floor(v));
    }
    const CaptureTiming timing = CurrentTiming();
    // The words are finished beforehand and go in with their timing in one edit, so samples and
    // stamp stay together.
    capture.Edit([&](CaptureBuffer& c) {
        c.words = words;
        c.timing = timing;
    });
    demoPhase_ = (demoPhase_ + 1) % kDemoPhases;
    Pause(kDemoPauseMs);
}

void HardwareSession::NotifyDocument() {
    if (documentHook_) documentHook_();
}

void HardwareSession::RequestExit() {
    {
        // The flag is set under the mutex the pauses wait with. Otherwise a pause that had just
        // tested it, but was not yet asleep, could miss the wake-up and run its full time.
        std::lock_guard lock(pauseMutex_);
        exitRequested_ = 1;
    }
    pauseWake_.notify_all();
}

void HardwareSession::Pause(int ms) {
    if (ms <= 0) return;
    // A pause clock replaces the wait entirely, so here neither a stop nor an exit cuts the call
    // short.
    if (pauseClock_) return pauseClock_(ms);
    std::unique_lock lock(pauseMutex_);
    // The condition is tested before sleeping, so a stop or exit already requested returns at
    // once.
    pauseWake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return StopOrExit(); });
}

void HardwareSession::PauseUnlessExit(int ms) {
    if (ms <= 0) return;
    if (pauseClock_) return pauseClock_(ms);
    std::unique_lock lock(pauseMutex_);
    // The condition leaves out stopRequested, so a wake-up with only a stop pending goes back to
    // sleep for the remaining time.
    pauseWake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ExitRequested(); });
}

void HardwareSession::ShowText(int textId) {
    std::string text;
    if (textSource_) text = textSource_(textId);
    // The built-in text also steps in when a text source is set but returns nothing for this id.
    if (text.empty()) {
        switch (textId) {
            case TEXT_NO_HARDWARE:
                text = "Can't find hardware!";
                break;
            case TEXT_DEMO_MODE:
                text = "Run in demo mode!";
                break;
            case TEXT_RATE_ERROR:
                text = "Set Sample Rate Error!";
                break;
            case TEXT_LEVEL_ERROR:
                text = "Set Trigger Voltage Error!";
                break;
            case TEXT_TRIGGER_ERROR:
                text = "Set Trigger Error!";
                break;
            default:
                break;
        }
    }
    // Without prompts the message is dropped, and the acquisition carries on without waiting for
    // an answer.
    if (prompts_) prompts_->ShowMessage(text);
}
