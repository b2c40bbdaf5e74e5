// SPDX-License-Identifier: GPL-3.0-or-later
// The captures of a script: the session's acquisition run, dispatched on a 10 ms tick by
// whoever waits for the next capture, as korvix-cli capture drives it. Each capture is handed
// over as the project it would be saved as, with the capture itself beside it (the file does
// not hold the trigger sample).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/AcquisitionRun.h"
#include "document/CLADoc.h"
#include "document/CaptureSettings.h"

namespace korvix_py {

// One capture as it arrived: the project's file bytes and the capture memory.
struct ArrivedCapture {
    std::vector<std::uint8_t> project;
    CaptureBuffer capture;
};

// The capture settings (rate, clock, compression, pre-trigger, levels, trigger) and the run's own.
struct RunOptions : CaptureSettings {
    bool demo = false;
    int mode = 0;  // RUN_MODE_*
    int count = 1;
    bool autoSet = false;
    std::optional<double> timeout;  // seconds to wait for each capture
    // A project's settings, names and buses to start from (its file bytes), else the defaults.
    std::vector<std::uint8_t> startProject;
};

class ScriptCapture {
  public:
    enum class Outcome {
        kCapture,      // `capture` holds the next one
        kFinished,     // every capture delivered and the run ended
        kTimedOut,     // no capture within the timeout
        kRefused,      // the instrument refused a setting
        kLost,         // the instrument was lost and not back within the timeout
        kInterrupted,  // `interrupted` said so
        kNoInstrument  // none found, and no demo captures asked for
    };

    explicit ScriptCapture(RunOptions options);
    ~ScriptCapture();
    ScriptCapture(const ScriptCapture&) = delete;
    ScriptCapture& operator=(const ScriptCapture&) = delete;

    // Searches the instrument, sends every setting and starts capturing.
    Outcome Start();
    // Waits for the next capture; `interrupted` is asked on every tick.
    Outcome Next(ArrivedCapture& capture, const std::function<bool()>& interrupted);
    // Ends the acquisition and joins its thread; more calls do nothing.
    void Stop();

    bool Stopped() const { return stopped_.load(); }
    int Delivered() const { return delivered_.load(); }
    int Count() const { return o_.count; }
    // The messages the program would show in a box, in order.
    std::vector<std::string> Messages() const;
    bool Demo() const { return demoRun_; }

  private:
    class Prompts;
    void ApplySettings();
    void StartRun();

    RunOptions o_;
    std::unique_ptr<Prompts> prompts_;
    CLADoc doc_;
    AcquisitionRun run_;
    std::mutex queueMutex_;
    std::deque<ArrivedCapture> queue_;
    std::atomic<int> kept_{0};
    std::atomic<bool> keeping_{false};
    std::atomic<bool> demoRun_{false};
    // Read by any thread of the script (Acquisition.running, .delivered).
    std::atomic<int> delivered_{0};
    int messagesAtStart_ = 0;
    bool runPosted_ = false;
    bool lost_ = false;
    bool started_ = false;
    std::atomic<bool> stopped_{false};
};

}  // namespace korvix_py
