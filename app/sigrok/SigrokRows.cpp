// SPDX-License-Identifier: GPL-3.0-or-later
// The sigrok stacks' rows, decoded off the user-interface thread.
#include "sigrok/SigrokRows.h"

#include <algorithm>

#include "decode/DecoderSet.h"
#include "sigrok/SigrokLibrary.h"

// Turns sigrok stacks into display rows and decodes them on one worker thread. Request files a job
// with a generation number, Run decodes it with the lock released, and Take hands the result out
// once, provided no newer request came in between. SetUpSigrokRows lays out named rows without
// items beforehand. mutex_ guards the job, the result and the counters, while the atomic cancel_
// is read by a running decode without the lock.
std::vector<DecodedResults::SigrokRow> SigrokRowNames(const std::vector<SigrokStack>& stacks) {
    std::vector<DecodedResults::SigrokRow> rows;
    for (const SigrokStack& stack : stacks)
        for (const SigrokLayer& layer : stack.layers) {
            const auto info = SigrokLibrary::Instance().Decoder(layer.decoder);
            if (!info) continue;
            for (const SigrokRowInfo& row : info->rows)
                if (SigrokRowShown(layer, row.id)) rows.push_back({info->id + ": " + row.description, {}});
        }
    return rows;
}

void SetUpSigrokRows(const std::vector<SigrokStack>& stacks, DisplayList& list, DecodedResults& results) {
    bool present = false;
    for (const auto& item : list.items)
        present = present || (item.kind == kItemDecoder && item.id == kDecoderSigrok);
    // An empty stack list still goes on when the display holds sigrok rows, so that rows of
    // removed stacks are taken away.
    if (stacks.empty() && !present) return;
    auto rows = SigrokRowNames(stacks);
    DecoderSet::SetSigrokRows(static_cast<int>(rows.size()), list);
    results.SetSigrokRows(std::move(rows));
}

AnnotationList ContiguousRow(const AnnotationList& boxes, int entries) {
    AnnotationList out;
    // At worst each box has an idle gap before it, and one idle stretch closes the row.
    out.reserve(2 * boxes.size() + 1);
    std::int32_t at = 0;
    for (const DecoderAnnotation& b : boxes) {
        // With 10 entries, boxes 2-5 and 4-8 give idle 0-2, box 2-5, box 5-8 and idle 8-10. A box
        // left with no width, covered by earlier ones or beyond the entries, is dropped.
        const std::int32_t first = std::max(b.firstEntry, at);
        const std::int32_t end = std::min(b.endEntry, static_cast<std::int32_t>(entries));
        if (end <= first) continue;
        if (first > at) out.push_back({at, first, {}, AnnotationKind::Idle});
        out.push_back({first, end, b.text, AnnotationKind::Box});
        at = end;
    }
    // Added even at zero width, so an empty box list gives one idle stretch over the whole row.
    out.push_back({at, std::max(at, static_cast<std::int32_t>(entries)), {}, AnnotationKind::Idle});
    return out;
}

SigrokRowsDecoder LibraryRowsDecoder() {
    SigrokRowsDecoder d;
    d.rowNames = [](const SigrokStack& stack) { return SigrokRowNames({stack}); };
    d.decode = [](const CaptureBuffer& capture, double samplePeriod, const SigrokStack& stack,
                  const std::atomic<bool>& cancel) {
        SigrokLimits limits;
        limits.cancel = &cancel;
        return SigrokLibrary::Instance().Decode(capture, samplePeriod, stack, limits);
    };
    return d;
}

SigrokRows::SigrokRows(SigrokRowsDecoder decoder) : decoder_(std::move(decoder)) {}

SigrokRows::~SigrokRows() {
    {
        // The lock must be released before the join, since Run needs it to see stop_ and return.
        const std::lock_guard lock(mutex_);
        stop_ = true;
        cancel_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SigrokRows::Request(const CaptureBuffer& capture, double samplePeriod,
                         const std::vector<SigrokStack>& stacks) {
    const std::lock_guard lock(mutex_);
    // The key stays after Take, so repeating the same request does not decode again.
    if (haveKey_ && lastWords_ == capture.words && lastCompressed_ == capture.compressed &&
        lastPeriod_ == samplePeriod && lastStacks_ == stacks)
        return;
    haveKey_ = true;
    lastWords_ = capture.words;
    lastCompressed_ = capture.compressed;
    lastPeriod_ = samplePeriod;
    lastStacks_ = stacks;
    ++requested_;
    // Whatever was decoded or is decoding belongs to an older request.
    done_.reset();
    cancel_ = true;
    if (stacks.empty()) {
        pending_.reset();
        // An empty result is still handed out, so the taker learns that no rows remain.
        done_ = Result{};
        finished_ = requested_;
        return;
    }
    // Replaces a job not yet started; only the newest request is decoded.
    pending_ = Job{capture, samplePeriod, stacks, requested_};
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    wake_.notify_all();
}

std::optional<SigrokRows::Result> SigrokRows::Take() {
    const std::lock_guard lock(mutex_);
    std::optional<Result> r;
    r.swap(done_);
    return r;
}

void SigrokRows::SetOnReady(std::function<void()> onReady) {
    const std::lock_guard lock(mutex_);
    onReady_ = std::move(onReady);
}

void SigrokRows::Wait() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return finished_ == requested_; });
}

void SigrokRows::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
        if (stop_) return;
        Job job = std::move(*pending_);
        pending_.reset();
        // Cleared under the same lock that took the job, so a cancel from a later Request cannot
        // be lost.
        cancel_ = false;
        lock.unlock();

        Result result;
        result.capture = job.capture;
        const int entries = job.capture.compressed ? kCapturePairs : kCaptureWords;
        for (const SigrokStack& stack : job.stacks) {
            if (cancel_) break;
            const SigrokDecodeResult r = decoder_.decode(job.capture, job.samplePeriod, stack, cancel_);
            if (r.rows.empty()) {
                // A stack refused before decoding keeps its rows' places, idle.
                for (auto& row : decoder_.rowNames(stack)) {
                    row.items = ContiguousRow({}, entries);
                    result.rows.push_back(std::move(row));
                }
            }
            for (const SigrokDecodedRow& row : r.rows)
                result.rows.push_back(
                    {row.decoder + ": " + row.rowDescription, ContiguousRow(row.items, entries)});
            if (!r.error.empty()) result.error += (result.error.empty() ? "" : "\n") + r.error;
        }

        lock.lock();
        // A decode may finish before it notices cancel_, so the generation decides whether its
        // rows are still wanted.
        if (job.generation == requested_) {
            done_ = std::move(result);
            finished_ = job.generation;
            wake_.notify_all();
            if (onReady_) {
                // The callback may call Take, which locks mutex_, so it runs unlocked, and from a
                // copy because SetOnReady could replace the original meanwhile.
                const std::function<void()> ready = onReady_;
                lock.unlock();
                ready();
                lock.lock();
            }
        }
    }
}
