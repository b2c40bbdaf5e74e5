// SPDX-License-Identifier: GPL-3.0-or-later
// The ring of the last captures.
#include "document/CaptureHistory.h"

// Keeps copies of the latest captures, oldest first, with one index marking the capture shown, or
// -1 when empty. Adding moves that index along only if it stood on the newest, so a user looking
// at an older capture is not pulled away. Every method takes the mutex, so captures can be added
// on one thread while another steps through them.
void CaptureHistory::Add(const CaptureBuffer& capture) {
    std::lock_guard lock(mutex_);
    const bool followNewest = shown_ == static_cast<int>(ring_.size()) - 1;
    ring_.push_back(capture);
    if (static_cast<int>(ring_.size()) > kCaptureHistoryDepth) {
        ring_.pop_front();
        // Dropping the front shifts every capture down by one, so the index follows its capture.
        // At 0 the shown capture itself was dropped, and the view passes to the next oldest.
        if (shown_ > 0) --shown_;
    }
    if (followNewest) shown_ = static_cast<int>(ring_.size()) - 1;
}

void CaptureHistory::Clear() {
    std::lock_guard lock(mutex_);
    ring_.clear();
    shown_ = -1;
}

int CaptureHistory::Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(ring_.size());
}

// Counts from 1, so an empty ring gives 0.
int CaptureHistory::ShownNumber() const {
    std::lock_guard lock(mutex_);
    return shown_ + 1;
}

bool CaptureHistory::ShowingNewest() const {
    std::lock_guard lock(mutex_);
    return shown_ == static_cast<int>(ring_.size()) - 1;
}

bool CaptureHistory::Previous() {
    std::lock_guard lock(mutex_);
    if (shown_ <= 0) return false;
    --shown_;
    return true;
}

bool CaptureHistory::Next() {
    std::lock_guard lock(mutex_);
    if (shown_ < 0 || shown_ + 1 >= static_cast<int>(ring_.size())) return false;
    ++shown_;
    return true;
}

bool CaptureHistory::CopyShown(CaptureBuffer& out) const {
    std::lock_guard lock(mutex_);
    if (shown_ < 0) return false;
    out = ring_[static_cast<std::size_t>(shown_)];
    return true;
}

// Returns false and leaves `out` untouched when the ring is empty or the newest is shown, which
// tells the caller to use the live capture instead.
bool CaptureHistory::CopyOlderShown(CaptureBuffer& out) const {
    std::lock_guard lock(mutex_);
    if (shown_ < 0 || shown_ + 1 == static_cast<int>(ring_.size())) return false;
    out = ring_[static_cast<std::size_t>(shown_)];
    return true;
}

std::string CaptureHistory::IndicatorText() const {
    std::lock_guard lock(mutex_);
    if (ring_.empty()) return {};
    return "capture " + std::to_string(shown_ + 1) + " of " + std::to_string(ring_.size());
}
