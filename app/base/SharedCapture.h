// SPDX-License-Identifier: GPL-3.0-or-later
// The capture the acquisition thread fills and the user-interface thread draws: the one
// owner of its lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>

#include "base/CaptureBuffer.h"

// Readers take a Snapshot (a whole copy taken in one step, so never half of one capture and
// half of the next) or Read a few fields; writers publish a whole capture or Edit it in
// place. Every change ends with the sample count and the run table recounted from the
// words and the compressed flag, so no writer has to remember it. The functions given to
// Read and Edit run under the lock: they must not call back into this object.
class SharedCapture {
  public:
    SharedCapture() = default;
    SharedCapture(const SharedCapture&) = delete;
    SharedCapture& operator=(const SharedCapture&) = delete;

    // A copy of the capture; its hasData is the flag's value at the time of the copy.
    CaptureBuffer Snapshot() const;

    // Replaces the whole capture (hasData included), then recounts.
    void Publish(const CaptureBuffer& capture);

    template <class F>
    auto Read(F&& read) const {
        std::lock_guard lock(mutex_);
        return std::forward<F>(read)(std::as_const(buffer_));
    }

    template <class F>
    auto Edit(F&& edit) {
        std::lock_guard lock(mutex_);
        if constexpr (std::is_void_v<std::invoke_result_t<F, CaptureBuffer&>>) {
            std::forward<F>(edit)(buffer_);
            buffer_.RecountSamples();
        } else {
            auto result = std::forward<F>(edit)(buffer_);
            buffer_.RecountSamples();
            return result;
        }
    }

    // CaptureBuffer::Reset, hasData 1.
    void Reset();
    int64_t SampleCount() const;
    int32_t Compressed() const;
    int64_t TriggerSample() const;
    // The cursor, first clamped below the sample count.
    int64_t Cursor();
    void SetCursor(int64_t sample);
    // CaptureBuffer::SetCompressed.
    void SetCompressed(int on);

    // Cleared while the instrument is lost and at the start of a Single capture; read by
    // the painting without the lock.
    std::atomic<int32_t> hasData{1};

  private:
    mutable std::mutex mutex_;
    CaptureBuffer buffer_;
};
