// SPDX-License-Identifier: GPL-3.0-or-later
// The captures of a script.
#include "ScriptCapture.h"

#include <thread>

#include "acquisition/AcquisitionCodes.h"
#include "acquisition/HardwareSession.h"
#include "base/UserPrompts.h"
#include "document/ProjectFile.h"
#include "document/ProjectRecord.h"
#include "trigger/TriggerModel.h"

namespace korvix_py {

// Messages kept for the script; no questions are asked.
class ScriptCapture::Prompts : public UnattendedPrompts {
  public:
    void ShowMessage(const std::string& text) override {
        std::lock_guard lock(mutex);
        messages.push_back(text);
    }
    int ChooseInstrument(const std::vector<std::uint32_t>&) override { return 0; }
    int Shown() const {
        std::lock_guard lock(mutex);
        return static_cast<int>(messages.size());
    }

    mutable std::mutex mutex;
    std::vector<std::string> messages;
};

ScriptCapture::ScriptCapture(RunOptions options)
    : o_(std::move(options)), prompts_(std::make_unique<Prompts>()), run_(doc_.hardware) {
    doc_.hardware.SetTextSource([this](int id) { return doc_.Text(id); });
    run_.SetPrompts(prompts_.get());
    // On the acquisition thread, which alone writes the capture while the file bytes are made.
    run_.SetCaptureHook([this] {
        if (!keeping_) return;  // AutoSet's tries are not kept
        // A demo capture while an instrument is attached follows a refused setting.
        if (doc_.hardware.demo && !demoRun_) return;
        if (kept_ >= o_.count) return;
        ++kept_;
        ArrivedCapture arrived{EncodeProjectRecord(RecordFromDocument(doc_)), doc_.Capture().Snapshot()};
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(arrived));
    });
}

ScriptCapture::~ScriptCapture() {
    Stop();
}

std::vector<std::string> ScriptCapture::Messages() const {
    std::lock_guard lock(prompts_->mutex);
    return prompts_->messages;
}

void ScriptCapture::ApplySettings() {
    ApplyCaptureSettings(o_, doc_);
}

void ScriptCapture::StartRun() {
    StartCaptureRun(o_.mode, run_.Flow(), doc_.hardware);
}

ScriptCapture::Outcome ScriptCapture::Start() {
    started_ = true;
    run_.Start();
    if (!run_.StartUp()) {
        if (!o_.demo) {
            Stop();
            return Outcome::kNoInstrument;
        }
        demoRun_ = true;
    }
    messagesAtStart_ = prompts_->Shown();
    // The defaults of a fresh start in demo mode (one bus of all 34 signals), or the
    // project's own settings, names and buses.
    doc_.NewDocumentDefaults();
    if (!o_.startProject.empty()) {
        std::string message;
        ReadProjectBytes(doc_, o_.startProject.data(), o_.startProject.size(), &message);
    }
    ApplySettings();
    run_.Flow().QueueSetting(CMD_CONFIGURE_ALL);
    if (o_.autoSet) run_.Flow().AutoSet();
    StartRun();
    return Outcome::kCapture;
}

ScriptCapture::Outcome ScriptCapture::Next(ArrivedCapture& capture,
                                           const std::function<bool()>& interrupted) {
    if (stopped_) return Outcome::kFinished;
    HardwareSession& hw = doc_.hardware;
    const auto start = std::chrono::steady_clock::now();
    const bool oneShot = o_.mode == RUN_MODE_SINGLE || o_.mode == RUN_MODE_FORCE;
    for (;;) {
        {
            std::lock_guard lock(queueMutex_);
            if (!queue_.empty()) {
                capture = std::move(queue_.front());
                queue_.pop_front();
                ++delivered_;
                // The last one asked for: nothing more is captured while the script works on it.
                if (delivered_ >= o_.count) run_.Flow().RequestStop();
                return Outcome::kCapture;
            }
        }
        lost_ = hw.status == STATUS_SEARCHING && hw.capture.hasData == 0;
        // A refused setting: the captures after it would not be the ones asked for.
        if (prompts_->Shown() > messagesAtStart_) {
            Stop();
            return Outcome::kRefused;
        }
        const bool quiet = runPosted_ && run_.Idle();
        if (kept_ >= o_.count) {
            run_.Flow().RequestStop();
            if (quiet) {
                Stop();
                return Outcome::kFinished;
            }
        } else {
            if (oneShot && quiet) {
                bool queuedRun = false;
                for (int c : run_.Flow().QueuedCommands()) queuedRun = queuedRun || c == CMD_RUN;
                if (!queuedRun) {
                    runPosted_ = false;
                    StartRun();
                }
            }
            if (run_.Dispatch() == CMD_RUN) {
                keeping_ = true;
                runPosted_ = true;
            }
        }
        if (interrupted && interrupted()) {
            Stop();
            return Outcome::kInterrupted;
        }
        if (o_.timeout &&
            std::chrono::steady_clock::now() - start > std::chrono::duration<double>(*o_.timeout)) {
            const bool wasLost = lost_;
            Stop();
            return wasLost ? Outcome::kLost : Outcome::kTimedOut;
        }
        std::this_thread::sleep_for(kCaptureDispatchTick);
    }
}

void ScriptCapture::Stop() {
    if (stopped_.exchange(true)) return;
    if (!started_) return;
    // Ends whatever the acquisition waits for: a trigger, a lost instrument, a pause.
    run_.Shutdown();
}

}  // namespace korvix_py
