// SPDX-License-Identifier: GPL-3.0-or-later
// libsigrokdecode, opened on first use: the installed decoders and the decoding of a capture.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/SigrokStack.h"
#include "sigrok/SigrokDecoderInfo.h"

// How much one decoding may take: annotations beyond the count are dropped, and once the
// time has passed no more samples are fed and later output is dropped; either ends with a
// message. A set `cancel` stops the decoding at its next block of samples, without one.
struct SigrokLimits {
    std::size_t maxAnnotations = 200000;
    double maxSeconds = 20.0;
    const std::atomic<bool>* cancel = nullptr;
};

// The library's soname; KORVIX_SIGROKDECODE_LIBRARY names another file instead.
inline constexpr const char* kSigrokLibraryName = "libsigrokdecode.so.4";

// The one owner of the library and of the Python interpreter it starts. Every call takes
// its lock, so the window's decoding thread and the user-interface thread may both use it.
class SigrokLibrary {
  public:
    static SigrokLibrary& Instance();
    ~SigrokLibrary();
    SigrokLibrary(const SigrokLibrary&) = delete;
    SigrokLibrary& operator=(const SigrokLibrary&) = delete;

    // Opens and starts the library on the first call; false when it cannot (see Reason).
    bool Available();
    // Why no sigrok decoder is offered (empty while the library works or is not yet opened).
    std::string Reason();
    // Whether the library has been opened (by any call above or below).
    bool Opened();

    // Every installed decoder, by id; empty when the library is not available.
    std::vector<SigrokDecoderInfo> Decoders();
    // One decoder, loading only that one.
    std::optional<SigrokDecoderInfo> Decoder(const std::string& id);

    // Decodes the capture with the stack. The rows come layer by layer, bottom first, each
    // layer's rows in their declared order, the hidden ones left out. A stack that does not
    // fit its decoders (unknown decoder, key, signal, value or row, a required channel
    // missing, a bottom layer that reads another decoder, a layer that cannot take the one
    // below) decodes nothing, says why and is marked refused.
    SigrokDecodeResult Decode(const CaptureBuffer& capture, double samplePeriod, const SigrokStack& stack,
                              const SigrokLimits& limits = {});

    // Why the stack does not fit its decoders, as Decode would refuse it; nullopt when it
    // fits or the library is not available.
    std::optional<std::string> Refusal(const SigrokStack& stack);

    struct Api;

  private:
    SigrokLibrary();
    bool OpenLocked();

    std::mutex mutex_;
    bool tried_ = false;
    std::string reason_;
    std::unique_ptr<Api> api_;
};
