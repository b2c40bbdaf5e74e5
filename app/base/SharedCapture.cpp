// SPDX-License-Identifier: GPL-3.0-or-later
// The capture shared by the acquisition thread and the user-interface thread.
#include "base/SharedCapture.h"

// Carries out the common operations on the capture through Read and Edit, so each takes the lock
// once. A change made this way is followed by a recount. The hasData flag is an atomic beside the
// buffer, so copying a capture in or out has to carry it across separately.
CaptureBuffer SharedCapture::Snapshot() const {
    CaptureBuffer copy = Read([](const CaptureBuffer& c) { return c; });
    copy.hasData = hasData.load();
    return copy;
}

void SharedCapture::Publish(const CaptureBuffer& capture) {
    Edit([&](CaptureBuffer& c) { c = capture; });
    hasData = capture.hasData;
}

void SharedCapture::Reset() {
    Edit([](CaptureBuffer& c) { c.Reset(); });
    hasData = 1;
}

int64_t SharedCapture::SampleCount() const {
    return Read([](const CaptureBuffer& c) { return c.SampleCount(); });
}

int32_t SharedCapture::Compressed() const {
    return Read([](const CaptureBuffer& c) { return c.compressed; });
}

int64_t SharedCapture::TriggerSample() const {
    return Read([](const CaptureBuffer& c) { return c.triggerSample; });
}

int64_t SharedCapture::Cursor() {
    // Needs Edit although it returns a value, because the clamp may change the stored cursor.
    return Edit([](CaptureBuffer& c) { return c.Cursor(); });
}

void SharedCapture::SetCursor(int64_t sample) {
    Edit([&](CaptureBuffer& c) { c.SetCursor(sample); });
}

void SharedCapture::SetCompressed(int on) {
    Edit([&](CaptureBuffer& c) { c.SetCompressed(on); });
}
