// SPDX-License-Identifier: GPL-3.0-or-later
// The session's acquisition: the command dispatcher, the run modes, one capture's arm, poll
// and read, the lost-instrument wait, the trigger refinement and the automatic setup.
#include <algorithm>
#include <array>

#include "acquisition/HardwareSession.h"
#include "base/UserPrompts.h"
#include "trigger/TriggerModel.h"

namespace {

constexpr int kPollSleepMs = 10;
constexpr int kDemoCaptureSleepMs = 10;
constexpr int kPausePerRateMs = 10;  // pause between captures: (rateIndex + 1) × 10 ms
constexpr int kReadLogicShortReply = 2;
constexpr int kFailedPollLimit = 3;     // status polls in a row without a whole reply
constexpr int kFirstScannedSample = 2;  // the refinement looks at pairs (j − 1, j), j ≥ 2

constexpr int kAutoSetQuiet = 10;       // fewer transitions: go to a slower rate
constexpr int kAutoSetBusy = 50;        // more: go to a faster rate
constexpr int kAutoSetMaxTries = 18;    // tries continue while the count is ≤ this
constexpr int kAutoSetLevelPreset = 0;  // "CMOS (2.50V)"
constexpr int kAutoSetTryAttempts = 3;  // tries at one rate before the automatic setup gives up

using Block = CaptureWords;

int SampleBit(const Block& words, int j, int signal) {
    if (j < 0 || j >= kCaptureWords || signal < 0 || signal >= kSignalCount) return 0;
    return static_cast<int>((words[j] >> signal) & 1u);
}

// The sample j at or below t where the unit's edge happened, or t when none is found.
int FindEdge(const Block& words, const TriggerSetting& unit, int t) {
    if (unit.edgeType != kEdgeRising && unit.edgeType != kEdgeFalling &&
        unit.edgeType != kEdgeRisingOrFalling)
        return t;  // edge type 3, none: the instrument's position stands
    for (int j = t; j >= kFirstScannedSample; --j) {
        const int before = SampleBit(words, j - 1, unit.edgeSignal);
        const int after = SampleBit(words, j, unit.edgeSignal);
        const bool match = unit.edgeType == kEdgeRising    ? (before == 0 && after == 1)
                           : unit.edgeType == kEdgeFalling ? (before == 1 && after == 0)
                                                           : before != after;
        if (match) return j;
    }
    return t;
}

int Refine(const Block& words, const TriggerSetting& a, const TriggerSetting& b, int comb, int t) {
    int ea = t, eb = t;
    if (comb != kOnlyB && a.edgeEnable) ea = FindEdge(words, a, t);
    if (comb != kOnlyA && b.edgeEnable) eb = FindEdge(words, b, t);
    switch (comb) {
        case kOnlyA:
            return ea;
        case kOnlyB:
            return eb;
        case kEitherAOrB:
            return std::min(ea, eb);
        default:
            return t;
    }
}

}  // namespace

void HardwareSession::Execute(int command) {
    busy = 1;
    switch (command) {
        case CMD_SET_RATE:
        case CMD_SET_PRETRIGGER:
        case CMD_SET_LEVELS:
        case CMD_SET_TRIGGER:
            Configure(command);
            break;
        case CMD_CONFIGURE_ALL:
            ConfigureAll();
            break;
        case CMD_RUN:
            Run();
            break;
        case CMD_CHECK:
            CheckInstrument();
            break;
        case CMD_AUTOSET:
            AutoSet();
            break;
        default:
            break;
    }
    busy = 0;
}

int HardwareSession::Run() {
    bool stopped;
    {
        std::lock_guard lock(runStateMutex_);
        const bool skip = runPosted_ && skipPostedRun_;
        runPosted_ = false;
        skipPostedRun_ = false;
        if (skip) return 0;
        idle = 0;
        stopped = stopRequested != 0;
    }
    int result = 0;
    if (!stopped && !ExitRequested()) {
        capture.hasData = 1;
        const int pause = (std::clamp(rateIndex.load(), 0, kRateCount - 1) + 1) * kPausePerRateMs;
        switch (runMode) {
            case RUN_MODE_AUTO:
                while (!StopOrExit()) {
                    CaptureForced();
                    Pause(pause);
                }
                break;
            case RUN_MODE_NORMAL:
                for (;;) {
                    CaptureTriggered();
                    if (StopOrExit()) break;
                    Pause(pause);
                }
                break;
            case RUN_MODE_SINGLE:
                CaptureTriggered();
                break;
            case RUN_MODE_FORCE:
                CaptureForced();
                break;
            default:
                break;
        }
        status = STATUS_CONNECT;
        result = 1;
    }
    std::lock_guard lock(runStateMutex_);
    stopRequested = 0;
    idle = 1;
    return result;
}

void HardwareSession::RequestStop() {
    {
        std::lock_guard lock(runStateMutex_);
        if (!idle || autoSetActive_)
            stopRequested = 1;
        else if (runPosted_)
            skipPostedRun_ = true;
    }
    std::lock_guard lock(pauseMutex_);
    pauseWake_.notify_all();
}

void HardwareSession::MarkRunPosted() {
    std::lock_guard lock(runStateMutex_);
    runPosted_ = true;
    skipPostedRun_ = false;
}

void HardwareSession::CancelPostedRun() {
    std::lock_guard lock(runStateMutex_);
    runPosted_ = false;
    skipPostedRun_ = false;
}

bool HardwareSession::RunExecutingOrPosted() const {
    std::lock_guard lock(runStateMutex_);
    return !idle || runPosted_;
}

// Only a complete status reply that says so ends the wait: a reply that is short, missing
// or late says nothing of the capture, which may still be filling, so the poll is asked
// again; a run of such polls puts the instrument in doubt.
HardwareSession::PollResult HardwareSession::PollUntilDone() {
    int failedPolls = 0;
    for (;;) {
        if (StopOrExit()) return PollResult::Stopped;
        uint64_t value = 0;
        int32_t done = 0;
        bool lost = false;
        const int result = WithDevice([&] {
            if (!LACheck(deviceIndex)) {
                lost = true;
                return 0;
            }
            status = STATUS_WAITING;
            return LAReadLogic(deviceIndex, &value, &done);
        });
        // 0: not opened, or a reply that is not a status: the instrument is in doubt.
        if (lost || result == 0) return PollResult::Lost;
        if (result == kReadLogicShortReply) {
            if (++failedPolls >= kFailedPollLimit) return PollResult::Lost;
            Pause(kPollSleepMs);
            continue;
        }
        failedPolls = 0;
        liveLevels = value;
        Pause(kPollSleepMs);
        if (done) return PollResult::Complete;
    }
}

// Reads the memory, stores it and tells the document; false when the instrument could not
// be opened for the read, in which case the buffer keeps the previous capture.
bool HardwareSession::ReadCaptureIntoBuffer(bool refineTrigger) {
    status = STATUS_COMPLETED;
    Block block{};
    const int ok = WithDevice([&] { return LATrigLast(deviceIndex, block.data()); });
    if (!ok) return false;
    const int preset = presetTriggerSample;
    const TriggerSetup t = Trigger();
    const CaptureTiming timing = CurrentTiming();
    capture.Edit([&](CaptureBuffer& c) {
        c.words = block;
        c.timing = timing;
        if (!c.compressed && refineTrigger)
            c.triggerSample = Refine(block, t.triggerA, t.triggerB, t.combination, preset);
        if (!refineTrigger) c.triggerSample = preset;
    });
    NotifyDocument();
    capture.hasData = 1;
    return true;
}

bool HardwareSession::SendUnsentSettings() {
    if (!settingsUnsent_) return true;
    const bool answers = WithDevice([&] { return LACheck(deviceIndex) != 0; });
    if (answers) {
        // A search resets the library's register image, so every register is sent.
        SearchLocations();
        ConfigureAll();
    } else {
        CheckInstrument();  // waits for it, then searches and configures
    }
    return !settingsUnsent_ && !demo;
}

void HardwareSession::CaptureFailed() {
    settingsUnsent_ = 1;
    CheckInstrument();
}

void HardwareSession::SearchLocations() {
    int32_t count = 0;
    uint32_t locations[kMaxInstruments] = {};
    WithDevice([&] { SearchLA(&count, locations); });
    searchFoundNone_ = count <= 0 ? 1 : 0;
}

// Without an instrument every capture is a synthesised one, at the demo pace.
int HardwareSession::DemoCapture() {
    MakeDemoCapture();
    NotifyDocument();
    Pause(kDemoCaptureSleepMs);
    capture.hasData = 1;
    return 1;
}

int HardwareSession::CaptureForced() {
    if (demo) return DemoCapture();
    if (!SendUnsentSettings()) return 1;
    status = STATUS_START;
    const int armed = WithDevice([&] {
        return LATrigPre(deviceIndex, forceUnit, 0, 0, static_cast<uint32_t>(SamplesToNs(1)),
                         preTriggerPercent);
    });
    if (!armed) {
        CaptureFailed();
        return 1;
    }
    switch (PollUntilDone()) {
        case PollResult::Stopped:
            return 0;
        case PollResult::Lost:
            CaptureFailed();
            return 1;
        case PollResult::Complete:
            break;
    }
    if (!ReadCaptureIntoBuffer(false)) CaptureFailed();
    return 1;
}

int HardwareSession::CaptureTriggered() {
    if (demo) return DemoCapture();
    if (!SendUnsentSettings()) return 0;
    if (runMode == RUN_MODE_SINGLE) capture.hasData = 0;
    status = STATUS_START;
    const int compressed = capture.Compressed();
    const int armed = WithDevice([&] {
        return LATrigPre(deviceIndex, forceUnit, 1, compressed, static_cast<uint32_t>(SamplesToNs(1)),
                         preTriggerPercent);
    });
    if (!armed) {
        CaptureFailed();
        return 0;
    }
    switch (PollUntilDone()) {
        case PollResult::Stopped:
            return 0;
        case PollResult::Lost:
            CaptureFailed();
            return 0;
        case PollResult::Complete:
            break;
    }
    if (!ReadCaptureIntoBuffer(true)) {
        CaptureFailed();
        return 0;
    }
    return 1;
}

int HardwareSession::RefineTriggerSample(int sample) const {
    const TriggerSetup t = Trigger();
    return capture.Read([&](const CaptureBuffer& c) {
        return Refine(c.words, t.triggerA, t.triggerB, t.combination, sample);
    });
}

int HardwareSession::CheckInstrument() {
    if (demo) return 1;
    const bool answered = WithDevice([&] {
        if (!LACheck(deviceIndex)) return false;
        uint64_t value = 0;
        int32_t done = 0;
        const int result = LAReadLogic(deviceIndex, &value, &done);
        if (result == 1) liveLevels = value;
        // Gone again between the two opens: it may come back powered up.
        if (result == 0) settingsUnsent_ = 1;
        return true;
    });
    if (answered) return 1;
    capture.hasData = 0;
    status = STATUS_SEARCHING;
    settingsUnsent_ = 1;
    for (;;) {
        if (ExitRequested()) return 1;
        // After a search that found nothing the location table is empty and no open can
        // succeed: the instrument is looked for again.
        if (searchFoundNone_) SearchLocations();
        if (WithDevice([&] { return LACheck(deviceIndex); })) break;
        // A stop does not end this wait, so it must not shorten its pause either.
        PauseUnlessExit(kPollSleepMs);
    }
    SearchLocations();
    ConfigureAll();
    capture.hasData = 1;
    return 1;
}

int HardwareSession::MaxTransitions() const {
    return capture.Read([](const CaptureBuffer& c) {
        std::array<int, kSignalCount> counts{};
        for (int i = 1; i < kCaptureWords; ++i) {
            uint64_t changed = c.words[i] ^ c.words[i - 1];
            for (int s = 0; s < kSignalCount && changed; ++s, changed >>= 1)
                if (changed & 1u) ++counts[s];
        }
        return *std::max_element(counts.begin(), counts.end());
    });
}

// One try of the automatic setup at rate m. Only a capture this try read is judged: a try
// whose rate was refused, or whose capture never came, says nothing of the rate.
int HardwareSession::TryAutoSetRate(int m) {
    rateIndex = m;
    if (!Configure(CMD_SET_RATE) || demo) return StopOrExit() ? kAutoSetStopped : kAutoSetFailed;
    const int captured = CaptureTriggered();
    if (StopOrExit()) return kAutoSetStopped;
    if (!captured || demo) return kAutoSetFailed;
    const int x = MaxTransitions();
    if (x < kAutoSetQuiet) return kAutoSetTooQuiet;
    if (x > kAutoSetBusy) return kAutoSetTooBusy;
    return kAutoSetGood;
}

// A try that failed is made again at its rate; one that keeps failing ends the automatic
// setup with the settings it found.
int HardwareSession::TryAutoSetRateAgain(int m) {
    int verdict = kAutoSetFailed;
    for (int attempt = 0; attempt < kAutoSetTryAttempts && verdict == kAutoSetFailed; ++attempt)
        verdict = TryAutoSetRate(m);
    return verdict;
}

// A stop request (or the program's exit) ends the automatic setup where it stands: the
// rate last tried stays selected, as it was sent.
void HardwareSession::AutoSet() {
    if (demo) return;
    {
        std::lock_guard lock(runStateMutex_);
        autoSetActive_ = 1;
    }
    const int previousRate = rateIndex;
    const std::pair<int, float> previousLevels[kLevelCount] = {GetLevel(0), GetLevel(1)};
    SetLevel(0, kAutoSetLevelPreset, 0.0f);
    SetLevel(1, kAutoSetLevelPreset, 0.0f);
    Configure(CMD_SET_LEVELS);
    int lo = 0, hi = kRateCount, n = 0;
    bool finished = false;
    do {
        const int m = lo + (hi - lo) / 2;
        const int verdict = TryAutoSetRateAgain(m);
        if (verdict == kAutoSetStopped) {
            // The capture that was waiting has ended: say so, as a stopped run does.
            if (!demo) status = STATUS_CONNECT;
            finished = true;
            break;
        }
        if (verdict == kAutoSetFailed) {
            // Nothing was learnt: the settings from before the automatic setup come back.
            rateIndex = previousRate;
            for (int l = 0; l < kLevelCount; ++l)
                SetLevel(l, previousLevels[l].first, previousLevels[l].second);
            // After a refusal (demo mode until the next command) the next capture sends them.
            settingsUnsent_ = 1;
            if (Configure(CMD_SET_RATE)) Configure(CMD_SET_LEVELS);
            if (prompts_) prompts_->ShowMessage(kAutoSetFailedText);
            finished = true;
            break;
        }
        if (verdict == kAutoSetGood) {
            rateIndex = m;
            Configure(CMD_SET_RATE);
            finished = true;
            break;
        }
        if (verdict == kAutoSetTooBusy)
            hi = m;
        else
            lo = m;
        ++n;
    } while (n <= kAutoSetMaxTries);
    if (!finished) {
        rateIndex = 0;
        Configure(CMD_SET_RATE);
    }
    std::lock_guard lock(runStateMutex_);
    autoSetActive_ = 0;
    stopRequested = 0;
}
