// SPDX-License-Identifier: GPL-3.0-or-later
// The session's instrument side: search and selection, calibration, threshold correction
// and the configuration steps that send the settings to ProbeLink.
#include <algorithm>
#include <array>
#include <cmath>

#include "acquisition/HardwareSession.h"
#include "base/UserPrompts.h"
#include "trigger/TriggerModel.h"

namespace {

// Calibration words in the USB chip's EEPROM.
constexpr int kWordPresent = 0;     // 1 = calibration present
constexpr int kWordFirstValue = 1;  // words 1–4: raw settings in millivolts
constexpr int kWordReference = 5;   // reference voltage × 10
constexpr int kWordsCleared[] = {100, 101, 102};
constexpr uint16_t kCalibrationPresent = 1;
constexpr uint16_t kCalibrationUnread = 2;  // a failed read leaves this: absent
constexpr float kMillivolt = 0.001f;
constexpr double kMillivoltsPerVolt = 1000.0;
constexpr double kReferenceScale = 10.0;
constexpr uint32_t kLow16Bits = 0xFFFF;
constexpr float kUncalibrated[4] = {2.0f, 0.0f, 2.0f, 0.0f};
constexpr float kUncalibratedReference = 2.7f;

constexpr uint64_t kPostMask = 0x3FF;  // pairs recorded after the trigger
constexpr int kTriggerPairs = 1024;

constexpr int kFastestCompressedRate = 4;  // compression runs at 50 MS/s or slower
constexpr int kLastUncompressibleRate = 3;

constexpr int kDurationUnitNs = 1;

// The sample the trigger lands on, from the pre-trigger register's post-trigger pairs.
int TriggerSampleOf(uint64_t preTriggerRegister) {
    return (kTriggerPairs - static_cast<int>(preTriggerRegister & kPostMask)) * 2;
}

constexpr int kNoPairsAfterLow = 0;  // 0 % (compressed) and 100 % record no pair after the trigger
constexpr int kNoPairsAfterHigh = 100;

// LASetPreTrigger's 0 means failure, but it is also the whole register 15 of a successful
// call that records no pair after the trigger in compressed clock mode: only for the other
// percentages is it proof of a failure.
bool PreTriggerFailed(uint64_t preTriggerRegister, int percent) {
    return preTriggerRegister == 0 && percent != kNoPairsAfterLow && percent != kNoPairsAfterHigh;
}

}  // namespace

int HardwareSession::SearchInstrument() {
    int32_t count = 0;
    uint32_t locations[kMaxInstruments] = {};
    WithDevice([&] { SearchLA(&count, locations); });
    count = std::clamp(count, 0, kMaxInstruments);
    searchFoundNone_ = count == 0 ? 1 : 0;
    settingsUnsent_ = 1;  // a fresh selection holds what it held before, not our settings
    if (count == 0) {
        demo = 1;
        status = STATUS_DEMO;
        ShowText(TEXT_NO_HARDWARE);
        return 0;
    }
    demo = 0;
    int chosen = 0;
    if (count > 1) {
        chosen =
            prompts_ ? prompts_->ChooseInstrument(std::vector<uint32_t>(locations, locations + count)) : 0;
        if (chosen < 0 || chosen >= count) {
            demo = 1;
            status = STATUS_DEMO;
            ShowText(TEXT_DEMO_MODE);
            return 0;
        }
    }
    deviceIndex = chosen;
    ReadCalibration();
    return 1;
}

int HardwareSession::ReadCalibration() {
    const int device = deviceIndex;
    uint16_t present = kCalibrationUnread;
    std::array<uint16_t, 4> words{};
    WithDevice([&] {
        LAReadEE(device, kWordPresent, &present);
        if (present != kCalibrationPresent) return;
        for (int k = 0; k < 4; ++k) LAReadEE(device, kWordFirstValue + k, &words[k]);
    });
    std::lock_guard lock(settingsMutex_);
    if (present == kCalibrationPresent) {
        calibrated_ = 1;
        for (int k = 0; k < 4; ++k) calibration_[k] = static_cast<float>(words[k]) * kMillivolt;
        return 1;
    }
    calibrated_ = 0;
    calibrationReference_ = kUncalibratedReference;
    std::copy(std::begin(kUncalibrated), std::end(kUncalibrated), calibration_.begin());
    return 0;
}

void HardwareSession::SetCalibration(const std::array<float, 4>& values) {
    std::lock_guard lock(settingsMutex_);
    calibration_ = values;
}

void HardwareSession::SetCalibrationValues(const CalibrationValues& values) {
    std::lock_guard lock(settingsMutex_);
    calibration_ = values.calibration;
    calibrationReference_ = values.reference;
    calibrationPoints_ = values.points;
}

bool HardwareSession::Calibrated() const {
    std::lock_guard lock(settingsMutex_);
    return calibrated_ != 0;
}

int HardwareSession::WriteCalibration() {
    const int device = deviceIndex;
    const CalibrationValues values = Calibration();
    WithDevice([&] {
        LAEraseEE(device);
        LAWriteEE(device, kWordPresent, kCalibrationPresent);
        for (int k = 0; k < 4; ++k) {
            // In double precision: 0.7 as a float lies just below 0.7 and gives 699.
            const double millivolts = static_cast<double>(values.calibration[k]) * kMillivoltsPerVolt;
            LAWriteEE(device, kWordFirstValue + k,
                      static_cast<int32_t>(static_cast<int64_t>(millivolts) & kLow16Bits));
        }
        LAWriteEE(device, kWordReference,
                  static_cast<int32_t>(static_cast<double>(values.reference) * kReferenceScale));
        for (int w : kWordsCleared) LAWriteEE(device, w, 0);
    });
    return 1;
}

HardwareSession::CalibrationValues HardwareSession::Calibration() const {
    std::lock_guard lock(settingsMutex_);
    return {calibration_, calibrationReference_, calibrationPoints_};
}

// Correction + V is the straight line through (m, P1) and (l, P2).
float HardwareSession::Correction(const CalibrationValues& c, int level, float v) {
    const float r = c.reference;
    const float p1 = static_cast<float>(c.points[0]);
    const float p2 = static_cast<float>(c.points[1]);
    const float m = r - c.calibration[2 * level];
    const float l = r - c.calibration[2 * level + 1];
    const float b = p1 - m;
    if (l == m) return b;
    return b + ((p2 - l) - b) / (l - m) * (v - m);
}

float HardwareSession::ThresholdCorrection(int level) const {
    level = std::clamp(level, 0, kLevelCount - 1);
    return Correction(Calibration(), level, levelVolts[level]);
}

// One copy of the calibration for both terms, so that a commit between them cannot mix two.
float HardwareSession::RawThreshold(int level) const {
    level = std::clamp(level, 0, kLevelCount - 1);
    const CalibrationValues c = Calibration();
    const float v = levelVolts[level];
    return c.reference - (Correction(c, level, v) + v);
}

int HardwareSession::SendRawThresholds(float rawA, float rawB) {
    return WithDevice([&] { return LASetThresholdVolt(deviceIndex, rawA, rawB); });
}

int HardwareSession::EnterDemoAfterRefusal(int textId) {
    settingsUnsent_ = 1;
    ShowText(textId);
    demo = 1;
    status = STATUS_DEMO;
    return 0;
}

int HardwareSession::Configure(int part) {
    if (demo) return 0;
    if (part < CMD_SET_RATE || part > CMD_SET_TRIGGER) return 0;
    status = STATUS_CONFIGURE;
    const int device = deviceIndex;
    const int percent = preTriggerPercent;
    switch (part) {
        case CMD_SET_RATE: {
            const int compressed = capture.Edit([&](CaptureBuffer& c) {
                if (c.compressed && rateIndex <= kLastUncompressibleRate) rateIndex = kFastestCompressedRate;
                if (externalClock && c.compressed) c.compressed = 0;
                return c.compressed;
            });
            const int ok = WithDevice([&] {
                return externalClock ? LASetSampleRate(device, externalSource, 0, 1)
                                     : LASetSampleRate(device, rateIndex, compressed, 0);
            });
            if (!ok) return EnterDemoAfterRefusal(TEXT_RATE_ERROR);
            break;
        }
        case CMD_SET_PRETRIGGER: {
            const uint64_t reg = WithDevice([&] { return LASetPreTrigger(device, percent); });
            // A failed step says nothing of where the instrument now puts the trigger: the
            // last position it was told stays, and the next capture sends everything again.
            if (PreTriggerFailed(reg, percent))
                settingsUnsent_ = 1;
            else
                presetTriggerSample = TriggerSampleOf(reg);
            break;
        }
        case CMD_SET_LEVELS: {
            const float rawA = RawThreshold(0);
            const float rawB = RawThreshold(1);
            const int ok = WithDevice([&] { return LASetThresholdVolt(device, rawA, rawB); });
            if (!ok) return EnterDemoAfterRefusal(TEXT_LEVEL_ERROR);
            break;
        }
        case CMD_SET_TRIGGER: {
            const uint64_t reg = WithDevice([&] { return LASetPreTrigger(device, percent); });
            if (PreTriggerFailed(reg, percent)) {
                settingsUnsent_ = 1;
            } else {
                // The instrument now holds this position, whatever the pre-trigger step did.
                presetTriggerSample = TriggerSampleOf(reg);
                capture.Edit([&](CaptureBuffer& c) { c.triggerSample = TriggerSampleOf(reg); });
            }
            // One copy of the setup for the units and their combination, the duration limits
            // first turned into samples of the rate in use (kept for the trigger's refinement).
            const TriggerSetup t = EditTrigger([&](TriggerSetup& s) {
                TriggerSetting* units[2] = {&s.triggerA, &s.triggerB};
                for (int u = 0; u < 2; ++u) {
                    const bool ns = s.durationUnit[u] == kDurationUnitNs;
                    units[u]->durationMax = ns ? NsToSamples(s.durationLimitMax[u]) : s.durationLimitMax[u];
                    units[u]->durationMin = ns ? NsToSamples(s.durationLimitMin[u]) : s.durationLimitMin[u];
                }
                return s;
            });
            forceUnit = t.combination == kOnlyB ? 1 : 0;  // a forced capture triggers the unit in use
            const int ok = WithDevice(
                [&] { return LASetTrigger(device, t.combination, &t.triggerA, &t.triggerB, rateIndex); });
            if (!ok) return EnterDemoAfterRefusal(TEXT_TRIGGER_ERROR);
            break;
        }
        default:
            break;
    }
    status = STATUS_CONNECT;
    return 1;
}

int HardwareSession::ConfigureAll() {
    settingsUnsent_ = 0;  // every step that fails sets it again
    for (int part = CMD_SET_RATE; part <= CMD_SET_TRIGGER; ++part) {
        if (!Configure(part)) {
            settingsUnsent_ = 1;
            return 0;
        }
    }
    return 1;
}
