// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the instrument: every setting, the calibration, the acquisition
// state, and the operations that turn them into ProbeLink calls and fill the capture.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ProbeLink.h"
#include "acquisition/AcquisitionCodes.h"
#include "base/CaptureBuffer.h"
#include "base/SampleRates.h"
#include "base/SharedCapture.h"
#include "base/SignalTable.h"

class UserPrompts;

static_assert(kRateCount == PROBELINK_RATE_COUNT);
constexpr int kLevelCount = 2;         // level 0 = A, 1 = B
constexpr int kLevelPresetCount = 10;  // presets 0 … 9 of the level lists
constexpr int kLevelUserIndex = 10;    // levelIndex for a typed voltage
constexpr float kLevelMinVolts = -6.0f;
constexpr float kLevelMaxVolts = 6.0f;
constexpr int kMaxInstruments = PROBELINK_MAX_INSTRUMENTS;
// The signal table keeps its own count (the base layer includes nothing): the two agree.
static_assert(kSignalCount == PROBELINK_SIGNAL_COUNT);

// The trigger setup: both trigger units, the trigger dialog's selections beside them, the
// dialog's type and how the units combine. The session keeps it whole behind its lock, so
// the acquisition thread arms a capture with one setup, never with half of an edit.
struct TriggerSetup {
    TriggerSetting triggerA{};
    TriggerSetting triggerB{};
    // Trigger dialog selections, per unit (0 = A, 1 = B).
    std::array<int32_t, 2> dataBusId{};
    std::array<int32_t, 2> relativeBusId{};
    std::array<int32_t, 2> durationUnit{};  // 0 samples, 1 ns
    std::array<int32_t, 2> durationLimitMax{};
    std::array<int32_t, 2> durationLimitMin{};
    int32_t triggerType = 0;
    int32_t combination = 0;  // 0 only A, 1 only B, 2 A or B, 3 A and B
};

// Threads: the user-interface thread writes settings, the acquisition thread reads them and
// writes the state. Every scalar field is an atomic and the tables never change after
// construction; the trigger setup and the calibration values are reached only through the
// calls below, which take the session's settings lock; the capture is published to its
// owner, `capture`. Every ProbeLink call goes through WithDevice, so calls on the
// instrument never overlap.
class HardwareSession {
  public:
    HardwareSession();
    virtual ~HardwareSession();
    HardwareSession(const HardwareSession&) = delete;
    HardwareSession& operator=(const HardwareSession&) = delete;

    // ---- settings and state, in the order of the session's record ----
    const std::array<std::string, kRateCount> rateNames;
    std::atomic<int32_t> stopRequested{0};
    std::atomic<int32_t> deviceIndex{0};
    std::atomic<int32_t> demo{0};
    std::atomic<int32_t> rateIndex{10};
    const std::array<float, kRateCount> samplePeriods;  // seconds
    std::atomic<int32_t> externalClock{0};
    std::atomic<int32_t> externalSource{0};  // 0 ACLK, 1 BCLK
    std::atomic<int32_t> preTriggerPercent{25};
    std::atomic<int32_t> presetTriggerSample{0};
    const std::array<float, kLevelPresetCount> levelPresets;
    std::array<std::atomic<int32_t>, kLevelCount> levelIndex{};
    std::array<std::atomic<float>, kLevelCount> levelVolts{};
    std::atomic<int32_t> status{STATUS_SEARCHING};
    std::atomic<int32_t> forceUnit{0};
    std::atomic<int32_t> runMode{RUN_MODE_AUTO};
    std::atomic<int32_t> idle{1};
    std::atomic<int32_t> busy{0};
    std::atomic<uint64_t> liveLevels{0};

    SharedCapture capture;

    // The trigger setup, copied or replaced whole.
    TriggerSetup Trigger() const;
    void SetTrigger(const TriggerSetup& setup);
    // Changes the trigger setup in one step: edit(TriggerSetup&) runs under the settings
    // lock, so it calls none of the session's trigger or calibration calls; its result is
    // returned.
    template <class F>
    auto EditTrigger(F&& edit) {
        std::lock_guard lock(settingsMutex_);
        return std::forward<F>(edit)(trigger_);
    }

    // The calibration values, copied or replaced in one step: volts A at 1 V, A at 2 V,
    // B at 1 V, B at 2 V; the reference; the two calibration points in volts.
    struct CalibrationValues {
        std::array<float, 4> calibration;
        float reference;
        std::array<int32_t, 2> points;
    };
    CalibrationValues Calibration() const;
    void SetCalibrationValues(const CalibrationValues& values);
    // Whether the last EEPROM read found a calibration.
    bool Calibrated() const;

    // ---- wiring by the owner, while no command runs on the acquisition thread ----
    void SetPrompts(UserPrompts* prompts) { prompts_ = prompts; }
    // Text of a language-table id; without one the built-in English texts are used.
    void SetTextSource(std::function<std::string(int)> source) { textSource_ = std::move(source); }
    // Called on the acquisition thread after every capture stored in `capture`.
    void SetDocumentHook(std::function<void()> hook) { documentHook_ = std::move(hook); }
    // Where the acquisition's pauses pass their time (milliseconds): real time when unset;
    // an instrument with a clock of its own may pass it there instead.
    void SetPauseClock(std::function<void(int)> clock) { pauseClock_ = std::move(clock); }

    // ---- settings ----
    void Reset();
    void SetLevel(int level, int index, float volts);
    std::pair<int, float> GetLevel(int level) const;
    float SamplePeriod() const;
    // The period of a rate index (clamped), seconds.
    float PeriodOfRate(int index) const;
    // Rate and clock as set now: what a capture taken now is stamped with.
    CaptureTiming CurrentTiming() const;
    int64_t NsToSamples(double ns) const;
    // Nanoseconds to whole samples of `samplePeriod` seconds, truncated, as the instrument's
    // duration limits are programmed.
    static int64_t NsToSamples(double ns, float samplePeriod);
    int64_t SamplesToNs(int64_t n) const;
    static const char* StatusText(int code);

    // ---- instrument ----
    int SearchInstrument();
    int ReadCalibration();
    int WriteCalibration();
    // New calibration values (the calibration dialog's Ok); the reference and points stay.
    void SetCalibration(const std::array<float, 4>& values);
    float ThresholdCorrection(int level) const;
    float RawThreshold(int level) const;  // the raw setting sent for a level
    // The calibration dialog's direct threshold call with uncorrected raw settings.
    int SendRawThresholds(float rawA, float rawB);
    int Configure(int part);
    int ConfigureAll();

    // ---- captures ----
    void MakeDemoCapture();
    void NotifyDocument();
    void Execute(int command);
    int Run();
    int CaptureForced();
    int CaptureTriggered();
    int CheckInstrument();
    // Ends the executing run (or AutoSet); a run posted to the acquisition thread and not yet
    // begun is skipped when it arrives.
    void RequestStop();
    // A run command is on its way to the acquisition thread; Run skips it when a stop came
    // first, in the same step as its start, so that no stop is lost between the two.
    void MarkRunPosted();
    // The posted run will not arrive (the thread had ended).
    void CancelPostedRun();
    // Whether a run executes or is posted, read in one step.
    bool RunExecutingOrPosted() const;
    void AutoSet();
    int RefineTriggerSample(int sample) const;

    // Program exit: ends every wait of the acquisition (capture, lost instrument, pauses).
    void RequestExit();
    bool ExitRequested() const { return exitRequested_.load() != 0; }

    // Copy of the capture taken in one step, for painting and exports on another thread.
    CaptureBuffer SnapshotCapture() const { return capture.Snapshot(); }

    // True while the instrument may not hold every setting: after a search, a refused or
    // failed configuration step, or any sign that the instrument went away. The next
    // capture then sends the whole configuration first.
    bool SettingsUnsent() const { return settingsUnsent_.load() != 0; }

  private:
    void ShowText(int textId);
    // Sleeps ms milliseconds, or less when a stop is requested or the program exits.
    void Pause(int ms);
    // Sleeps ms milliseconds, or less when the program exits; a stop request does not
    // shorten it.
    void PauseUnlessExit(int ms);
    int DemoCapture();
    bool StopOrExit() const { return stopRequested.load() != 0 || ExitRequested(); }
    // Arms, polls and reads one capture; false when stopped or the instrument was lost.
    enum class PollResult { Complete, Stopped, Lost };
    PollResult PollUntilDone();
    bool ReadCaptureIntoBuffer(bool refineTrigger);
    // Before a capture: sends the whole configuration when the instrument may lack part of
    // it; false when it could not (the capture is then not made).
    bool SendUnsentSettings();
    // The instrument failed to answer during a capture: its settings are in doubt, and it
    // is checked (a lost one is waited for and configured again).
    void CaptureFailed();
    void SearchLocations();
    int EnterDemoAfterRefusal(int textId);
    int MaxTransitions() const;
    static float Correction(const CalibrationValues& c, int level, float volts);
    // kAutoSetTooQuiet, kAutoSetGood, kAutoSetTooBusy, kAutoSetStopped or kAutoSetFailed.
    int TryAutoSetRate(int m);
    int TryAutoSetRateAgain(int m);

    UserPrompts* prompts_ = nullptr;
    std::function<std::string(int)> textSource_;
    std::function<void()> documentHook_;
    std::function<void(int)> pauseClock_;
    std::atomic<int32_t> settingsUnsent_{1};
    // The last search found no instrument: the lost-instrument wait searches again, as the
    // location table is empty until then.
    std::atomic<int32_t> searchFoundNone_{0};

    // Runs call() holding the instrument lock: one caller at a time into ProbeLink.
    template <class F>
    auto WithDevice(F&& call) const {
        std::lock_guard lock(deviceMutex_);
        return std::forward<F>(call)();
    }

    mutable std::mutex deviceMutex_;
    // Makes the run's start and end and a stop request one step each, so that a stop
    // never lands after the run has ended.
    mutable std::mutex runStateMutex_;
    std::atomic<int32_t> autoSetActive_{0};
    bool runPosted_ = false;  // under runStateMutex_
    bool skipPostedRun_ = false;

    std::atomic<int32_t> exitRequested_{0};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;

    int demoPhase_ = 0;  // lives for the whole run of the program

    // Guards the trigger setup and the calibration values.
    mutable std::mutex settingsMutex_;
    // Under settingsMutex_: written by the trigger dialog, a project load and korvix-cli,
    // and by the configuration's duration step; read by every capture's configuration and
    // trigger refinement.
    TriggerSetup trigger_;
    // Under settingsMutex_: written by the EEPROM read on the acquisition thread and by the
    // calibration dialog, read by every threshold step.
    int32_t calibrated_ = 0;
    std::array<float, 4> calibration_{};
    float calibrationReference_ = 2.7f;
    std::array<int32_t, 2> calibrationPoints_{};
};
