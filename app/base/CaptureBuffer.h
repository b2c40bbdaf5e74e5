// SPDX-License-Identifier: GPL-3.0-or-later
// The capture memory: 2048 sample words, plain or as 1024 run-length pairs.
#pragma once

#include <array>
#include <cstdint>

#include "base/SampleRates.h"

constexpr int kCaptureWords = 2048;
constexpr int kCapturePairs = kCaptureWords / 2;
constexpr int64_t kResetTriggerSample = 1024;
constexpr int64_t kResetCursor = 1024;

using CaptureWords = std::array<uint64_t, kCaptureWords>;

// One run of equal samples: a plain word is a run of one sample.
struct CaptureRun {
    int position = 0;         // word index holding the value
    int64_t firstSample = 0;  // sample number of the run's first sample
    int64_t length = 0;       // samples in the run (≥ 1)
};

// The clock a capture was taken with. It goes with the words, so that a capture kept in
// the history or read from a file is timed by its own rate after the setting has changed.
struct CaptureTiming {
    int32_t rateIndex = kDefaultRateIndex;
    int32_t externalClock = 0;
    int32_t externalSource = 0;  // 0 ACLK, 1 BCLK
    bool operator==(const CaptureTiming&) const = default;
};

// Sample counts are 64-bit: a compressed memory can stand for up to 1024 · 2^32 samples.
// In a compressed memory the run length of pair p is (low 32 bits of word 2p + 1) + 1,
// the same for the count, the positions and the sample numbers, so they always agree.
//
// A plain value: the capture that two threads share lives in a SharedCapture, which hands
// out copies of this.
class CaptureBuffer {
  public:
    CaptureBuffer();

    // Zero words, not compressed, trigger and cursor at 1024, hasData 1, default timing.
    void Reset();

    // Keeps `sampleCount` and the run table in line with `words` and `compressed`. The
    // SharedCapture calls it after every change; a copy changed on its own calls it itself.
    void RecountSamples();
    int64_t SampleCount() const { return sampleCount; }

    // Word index holding sample s; s itself when not compressed or when no run covers s.
    int64_t PositionOfSample(int64_t s) const;
    // First sample number of word w (compressed: of pair w / 2, at most the sample count).
    int64_t SampleAtPosition(int64_t w) const;

    // Runs in sample order: 2048 of one sample each, or the 1024 pairs when compressed.
    int RunCount() const { return compressed ? kCapturePairs : kCaptureWords; }
    CaptureRun RunAt(int k) const;  // k clamped to 0 … RunCount() − 1
    // Index of the run that holds sample s, or -1 when s is outside 0 … count − 1.
    int RunOfSample(int64_t s) const;

    // Word w, 0 for any w outside 0 … 2047.
    uint64_t Word(int64_t w) const;
    bool TestSignal(int64_t w, int signal) const;
    // Value of the bus (mask, order) in word w: members packed without gaps, order 0 puts
    // the lowest signal index in bit 0, order 1 makes it the most significant bit.
    uint64_t BusValue(int64_t w, uint64_t mask, int order) const;

    // The cursor, first clamped below the sample count.
    int64_t Cursor();
    void SetCursor(int64_t s) { cursor = s; }
    int64_t CursorFromTrigger() const { return cursor - triggerSample; }
    void SetCursorFromTrigger(int64_t d) { cursor = triggerSample + d; }

    // Switching on moves cursor and trigger to 0 (the owner also clears its pre-trigger);
    // switching off clamps the cursor.
    void SetCompressed(int on);

    CaptureWords words{};
    int32_t compressed = 0;
    int64_t sampleCount = kCaptureWords;
    int64_t triggerSample = kResetTriggerSample;
    int64_t cursor = kResetCursor;
    int32_t hasData = 1;
    CaptureTiming timing;

  private:
    // runStart[p] = first sample of pair p, runStart[1024] = total; valid when compressed.
    std::array<int64_t, kCapturePairs + 1> runStart{};
};

// Walks a capture sample by sample in order without searching: the current run is kept.
class SampleWalker {
  public:
    explicit SampleWalker(const CaptureBuffer& buffer, int64_t firstSample = 0);

    bool Done() const { return sample_ >= end_; }
    int64_t Sample() const { return sample_; }
    int Position() const { return run_.position; }  // = PositionOfSample(Sample())
    uint64_t Value() const;
    void Next();
    // Samples left in the current run, counting the current one.
    int64_t RunRemaining() const { return run_.firstSample + run_.length - sample_; }
    // Jumps to the first sample of the next run.
    void NextRun();

  private:
    const CaptureBuffer& buffer_;
    int runIndex_ = 0;
    CaptureRun run_;
    int64_t sample_ = 0;
    int64_t end_ = 0;
};
