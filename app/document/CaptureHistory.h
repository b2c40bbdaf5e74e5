// SPDX-License-Identifier: GPL-3.0-or-later
// The last captures, kept so that a user can step back to the one before a repeating
// trigger replaced it while the acquisition goes on.
#pragma once

#include <deque>
#include <mutex>
#include <string>

#include "base/CaptureBuffer.h"

constexpr int kCaptureHistoryDepth = 16;

// Captures are numbered 1 (oldest) … Count() (newest). While the newest is shown, a new
// capture is shown as it arrives; an older one stays shown as newer ones arrive, until it
// is the oldest that goes. Guarded by its own lock: the acquisition adds, the view steps.
class CaptureHistory {
  public:
    void Add(const CaptureBuffer& capture);
    void Clear();

    int Count() const;
    int ShownNumber() const;  // 0 when empty
    bool ShowingNewest() const;
    // Step to the older or newer capture; false (and nothing changes) at either end.
    bool Previous();
    bool Next();
    // A copy of the capture shown; false when the history is empty.
    bool CopyShown(CaptureBuffer& out) const;
    // The same, but only while a capture older than the newest is shown.
    bool CopyOlderShown(CaptureBuffer& out) const;
    // "capture 3 of 16"; empty when no capture is kept.
    std::string IndicatorText() const;

  private:
    mutable std::mutex mutex_;
    std::deque<CaptureBuffer> ring_;
    int shown_ = -1;  // index into ring_
};
