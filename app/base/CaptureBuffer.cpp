// SPDX-License-Identifier: GPL-3.0-or-later
// The capture memory: 2048 sample words, plain or as 1024 run-length pairs.
#include "base/CaptureBuffer.h"

#include <algorithm>

#include "base/SignalTable.h"

namespace {

// Translates between sample numbers, word positions and runs, for plain words and for
// value-and-count pairs. RecountSamples sums the run lengths into runStart, which the compressed
// lookups read, so it must follow each change of words or compressed. SampleWalker searches once
// for its start and then steps from run to run; it refers to the buffer and keeps the end it saw
// first, so the buffer must outlive the walk and stay unchanged during it.
constexpr uint64_t kRunCountBits = 0xFFFFFFFFull;  // only the low 32 bits of a count word count

// A stored count of 0 stands for one sample, so no run is empty and runStart strictly rises.
int64_t RunLength(uint64_t countWord) {
    return static_cast<int64_t>(countWord & kRunCountBits) + 1;
}

}  // namespace

CaptureBuffer::CaptureBuffer() {
    RecountSamples();
}

void CaptureBuffer::Reset() {
    words.fill(0);
    compressed = 0;
    triggerSample = kResetTriggerSample;
    cursor = kResetCursor;
    hasData = 1;
    timing = CaptureTiming{};
    RecountSamples();
}

void CaptureBuffer::RecountSamples() {
    if (!compressed) {
        sampleCount = kCaptureWords;
        return;
    }
    int64_t a = 0;
    for (int p = 0; p < kCapturePairs; ++p) {
        runStart[p] = a;
        a += RunLength(words[2 * p + 1]);
    }
    runStart[kCapturePairs] = a;
    sampleCount = a;
}

int CaptureBuffer::RunOfSample(int64_t s) const {
    if (s < 0 || s >= sampleCount) return -1;
    if (!compressed) return static_cast<int>(s);
    // Last pair whose start is ≤ s.
    auto it = std::upper_bound(runStart.begin(), runStart.begin() + kCapturePairs, s);
    // With run starts 0, 3, 4 and s = 3, the first start above s has index 2, so the run is 1.
    return static_cast<int>(it - runStart.begin()) - 1;
}

int64_t CaptureBuffer::PositionOfSample(int64_t s) const {
    if (!compressed) return s;
    const int k = RunOfSample(s);
    return k < 0 ? s : 2 * static_cast<int64_t>(k);
}

int64_t CaptureBuffer::SampleAtPosition(int64_t w) const {
    if (!compressed) return w;
    const int64_t pairs = w / 2;
    if (pairs < 1) return 0;
    // Both words of a pair give the same sample; positions past the memory read the last entry,
    // the total.
    return runStart[static_cast<size_t>(std::min<int64_t>(pairs, kCapturePairs))];
}

CaptureRun CaptureBuffer::RunAt(int k) const {
    k = std::clamp(k, 0, RunCount() - 1);
    CaptureRun r;
    if (!compressed) {
        r.position = k;
        r.firstSample = k;
        r.length = 1;
    } else {
        r.position = 2 * k;
        r.firstSample = runStart[k];
        r.length = runStart[k + 1] - runStart[k];
    }
    return r;
}

uint64_t CaptureBuffer::Word(int64_t w) const {
    if (w < 0 || w >= kCaptureWords) return 0;
    return words[static_cast<size_t>(w)];
}

bool CaptureBuffer::TestSignal(int64_t w, int signal) const {
    if (w < 0 || w >= kCaptureWords || signal < 0 || signal >= 64) return false;
    return (words[static_cast<size_t>(w)] >> signal) & 1u;
}

// With mask 0b1010 and word 0b0010, signal 1 is set and signal 3 clear: kMsbOnTop gives 0b10, any
// other order 0b01.
uint64_t CaptureBuffer::BusValue(int64_t w, uint64_t mask, int order) const {
    const uint64_t word = Word(w);
    uint64_t v = 0;
    if (order == kMsbOnTop) {
        for (int i = 0; i < kSignalCount; ++i)
            if ((mask >> i) & 1u) v = (v << 1) | ((word >> i) & 1u);
    } else {
        int bit = 0;
        for (int i = 0; i < kSignalCount; ++i)
            if ((mask >> i) & 1u) v |= ((word >> i) & 1u) << bit++;
    }
    return v;
}

int64_t CaptureBuffer::Cursor() {
    if (cursor >= sampleCount) cursor = sampleCount - 1;
    return cursor;
}

void CaptureBuffer::SetCompressed(int on) {
    compressed = on ? 1 : 0;
    RecountSamples();
    if (compressed) {
        cursor = 0;
        triggerSample = 0;
    } else {
        // Clamps against the count just recomputed: a cursor at 5000 in compressed samples becomes
        // 2047.
        Cursor();
    }
}

SampleWalker::SampleWalker(const CaptureBuffer& buffer, int64_t firstSample)
    : buffer_(buffer), sample_(std::max<int64_t>(firstSample, 0)), end_(buffer.SampleCount()) {
    if (Done()) return;
    runIndex_ = buffer_.RunOfSample(sample_);
    run_ = buffer_.RunAt(runIndex_);
}

uint64_t SampleWalker::Value() const {
    return buffer_.Word(run_.position);
}

void SampleWalker::Next() {
    if (Done()) return;
    ++sample_;
    // The index moves on only while samples remain, so after the last sample run_ stays on the
    // last run.
    if (sample_ >= run_.firstSample + run_.length && !Done()) run_ = buffer_.RunAt(++runIndex_);
}

void SampleWalker::NextRun() {
    if (Done()) return;
    sample_ = run_.firstSample + run_.length;
    if (!Done()) run_ = buffer_.RunAt(++runIndex_);
}
