// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded rows of the document's sigrok stacks, decoded on a thread of their own once per
// capture and settings change, and handed to the user-interface thread when done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "decode/DecodedResults.h"
#include "decode/SigrokStack.h"
#include "sigrok/SigrokDecoderInfo.h"

// Every row the stacks show, in the order of their display items, named "decoder: row"; no
// items yet. Opens the library (the stacks name its decoders).
std::vector<DecodedResults::SigrokRow> SigrokRowNames(const std::vector<SigrokStack>& stacks);

// What decodes the stacks for SigrokRows, called on its thread only: the library, or a
// stand-in of the same behaviour. `decode` returns the stack's shown rows, layer by layer
// (none when the stack is refused), and stops early, with a message, once `cancel` is set.
struct SigrokRowsDecoder {
    std::function<std::vector<DecodedResults::SigrokRow>(const SigrokStack&)> rowNames;
    std::function<SigrokDecodeResult(const CaptureBuffer&, double samplePeriod, const SigrokStack&,
                                     const std::atomic<bool>& cancel)>
        decode;
};
SigrokRowsDecoder LibraryRowsDecoder();

// The display items and row names for the stacks, in place of the list's sigrok rows. Opens
// the library only when there are stacks or rows to replace.
void SetUpSigrokRows(const std::vector<SigrokStack>& stacks, DisplayList& list, DecodedResults& results);

// Boxes in start order as a row the display draws: idle from entry 0 to the first box,
// between boxes and up to `entries`; a box overlapping the one before starts where it ends.
AnnotationList ContiguousRow(const AnnotationList& boxes, int entries);

class SigrokRows {
  public:
    struct Result {
        std::vector<DecodedResults::SigrokRow> rows;
        CaptureBuffer capture;  // what they were decoded from
        std::string error;      // the decoders' messages, one line per stack that reported one
    };

    explicit SigrokRows(SigrokRowsDecoder decoder = LibraryRowsDecoder());
    // Cancels a decoding under way and waits for its thread.
    ~SigrokRows();
    SigrokRows(const SigrokRows&) = delete;
    SigrokRows& operator=(const SigrokRows&) = delete;

    // Starts a decoding when the capture, the sample period or the stacks differ from those of
    // the last request; a decoding under way for older ones is cancelled, and neither its rows
    // nor older ones not yet taken are handed out. No stacks: nothing is decoded and the
    // library is not opened.
    void Request(const CaptureBuffer& capture, double samplePeriod, const std::vector<SigrokStack>& stacks);
    // The rows of the latest request once decoded, once.
    std::optional<Result> Take();
    // Called on the decoding thread, without a lock held, whenever rows become ready to
    // Take, so that they can be taken at once rather than polled for. Set before the first
    // Request.
    void SetOnReady(std::function<void()> onReady);
    // Waits until the latest request is decoded (for tests and the command line).
    void Wait();

  private:
    struct Job {
        CaptureBuffer capture;
        double samplePeriod = 0.0;
        std::vector<SigrokStack> stacks;
        std::uint64_t generation = 0;
    };
    void Run();

    const SigrokRowsDecoder decoder_;
    std::function<void()> onReady_;
    std::atomic<bool> cancel_{false};  // set for the decoding under way when it is outdated
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    std::optional<Result> done_;
    std::uint64_t requested_ = 0;
    std::uint64_t finished_ = 0;
    bool stop_ = false;
    bool haveKey_ = false;
    CaptureWords lastWords_{};
    std::int32_t lastCompressed_ = 0;
    double lastPeriod_ = 0.0;
    std::vector<SigrokStack> lastStacks_;
    std::thread worker_;
};
