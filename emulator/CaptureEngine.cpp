// SPDX-License-Identifier: GPL-3.0-or-later
// Capture engine: sampling, trigger search, memory contents and completion time.
#include "CaptureEngine.h"

#include <algorithm>

namespace emulator {

namespace {
// Turns register settings and a scenario into one simulated capture at a time, held in cap_.
// Sampling begins once both START and the run bit are present, in either order. The trigger search
// needs sampling and ARM, again in either order. As soon as a trigger is found, the whole capture
// is computed ahead along with the time it would finish, and later polls only compare the clock
// with that time. The finished words are then copied to memory_, so the previous capture stays
// readable while a new one is running or after one is abandoned.
constexpr std::int64_t kRepeatCap = std::int64_t{1} << 32;  // longest run one pair can hold
// Compressed memory that would need more samples than this to fill (inputs that hardly ever
// change) is taken as never filling.
constexpr std::int64_t kLongestCompressedSpan = std::int64_t{1} << 36;
constexpr std::int64_t kPairs = kMemoryPairs;
constexpr int kMaxSearchRounds = 2;
}  // namespace

void CaptureEngine::Reset() {
    cap_ = Capture{};
    memory_.fill(0);
    memoryOrder_ = 0;
}

// Replaces whatever capture was in progress, including its arming, so ARM must follow each START.
// memory_ is left alone and still holds the last completed capture.
std::string CaptureEngine::OnStart(std::int64_t now, const RegisterFile& regs,
                                   std::shared_ptr<const Scenario> scenario, int externalOrder) {
    cap_ = Capture{};
    cap_.startReceived = true;
    cap_.scenario = std::move(scenario);
    if (regs.RunBit()) return BeginSampling(now, regs, externalOrder);
    return {};
}

std::string CaptureEngine::OnRunBit(std::int64_t now, const RegisterFile& regs,
                                    std::shared_ptr<const Scenario> scenario, int externalOrder) {
    if (regs.RunBit()) {
        // began stays set after the run bit is cleared, so setting the bit again does not restart
        // the capture; that takes a new START.
        if (cap_.startReceived && !cap_.began) {
            if (!cap_.scenario) cap_.scenario = std::move(scenario);
            return BeginSampling(now, regs, externalOrder);
        }
        return {};
    }
    if (cap_.sampling) {
        // Clearing the run bit keeps a capture whose completion time has already passed, even if
        // nobody polled for it. An unfinished one is marked abandoned and can then no longer
        // complete.
        if (IsComplete(now)) {
            Complete(now);
        } else {
            cap_.abandoned = true;
        }
        cap_.sampling = false;
    }
    return {};
}

std::string CaptureEngine::BeginSampling(std::int64_t now, const RegisterFile& regs, int externalOrder) {
    Capture& c = cap_;
    c.clock = ClockSetup::FromRegisters(regs);
    // An external clock leaves the order undecided (-1), so the caller's remembered order is used.
    c.order = c.clock.order >= 0 ? c.clock.order : externalOrder;
    c.pre = (kMemoryPairs - regs.Post()) * 2;
    const InputThresholds thr =
        InputThresholds::FromCodes(regs.ThresholdCode(0), regs.ThresholdCode(1), *c.scenario);
    if (c.clock.external) {
        const ClockTrain train = c.scenario->ClockEdges(c.clock.source);
        if (train.period > 0) {
            std::int64_t t0 = train.first;
            // Rounds up to the first clock edge at or after now. With first 1000, period 2000 and
            // now 3500, this gives 1000 + 2 * 2000 = 5000; now 3000 is itself an edge and stays
            // 3000.
            if (now > t0) t0 += (now - t0 + train.period - 1) / train.period * train.period;
            c.period = train.period;
            c.stream = std::make_unique<SampleStream>(*c.scenario, t0, train.period, 0, thr);
        }
    } else {
        c.period = c.clock.periodNs;
        c.stream = std::make_unique<SampleStream>(*c.scenario, now, c.period, c.period, thr);
    }
    for (int u = 0; u < 2; ++u) {
        c.units[u] = TriggerUnit::FromRegisters(regs, u);
        c.active[u] = regs.UnitActive(u);
    }
    c.both = regs.CombineBoth();
    c.sampling = true;
    c.began = true;
    // ARM arrived before sampling began, so the search covers the stream from sample 0.
    if (c.armed) BeginSearch(0, regs);
    // A setting that names no rate still samples, at the fallback rate; the problem text is only
    // passed back for reporting.
    return c.clock.valid ? std::string() : c.clock.problem;
}

void CaptureEngine::OnArm(std::int64_t now, const RegisterFile& regs) {
    if (!cap_.startReceived || cap_.abandoned || cap_.armed) return;
    cap_.armed = true;
    if (cap_.sampling && cap_.stream) BeginSearch(cap_.stream->SampleAtOrAfter(now), regs);
}

void CaptureEngine::BeginSearch(std::int64_t armSample, const RegisterFile& regs) {
    Capture& c = cap_;
    if (!c.stream) return;
    // Normal captures store pre samples ahead of the trigger, so an earlier trigger would need
    // samples before the stream began. Compressed captures store nothing before the trigger and
    // need no such margin.
    c.from =
        c.clock.compressed ? std::max<std::int64_t>(0, armSample) : std::max<std::int64_t>(c.pre, armSample);
    if (regs.ForceBit(0) || regs.ForceBit(1)) {
        c.forced = true;
        Triggered(c.from);
        return;
    }
    c.searching = true;
    // In instant mode these rounds are the whole search, because Complete continues an open search
    // only with a running clock.
    for (int round = 0; round < kMaxSearchRounds && c.searching; ++round) SearchStep(kSearchRuns);
}

void CaptureEngine::OnForceWrite(std::int64_t now, const RegisterFile& regs) {
    Capture& c = cap_;
    if (!c.sampling || !c.armed || c.trigger || !c.stream) return;
    if (!regs.ForceBit(0) && !regs.ForceBit(1)) return;
    c.forced = true;
    c.searching = false;
    // A force bit written during the search triggers at the current sample, but not before the
    // pre-trigger part has been filled.
    Triggered(std::max(c.from, c.stream->SampleAtOrAfter(now)));
}

// Advances each unit's scan by at most the budget and keeps the scan positions and hits in cap_,
// so the next call resumes where this one stopped.
void CaptureEngine::SearchStep(std::int64_t budget) {
    Capture& c = cap_;
    if (!c.searching || !c.stream) return;
    bool any = false;
    for (int u = 0; u < 2; ++u) any = any || (c.active[u] && c.units[u].AnyCondition());
    any = any && c.scenario->CanTrigger();
    if (!any) {
        c.searching = false;  // nothing can ever trigger
        return;
    }
    // When combined, both active units must have a hit, and the later one is the trigger: hits at
    // samples 40 and 90 trigger at 90.
    if (c.both) {
        bool all = true;
        std::int64_t last = 0;
        for (int u = 0; u < 2; ++u) {
            if (!c.active[u]) continue;
            if (!c.found[u]) c.found[u] = c.units[u].Search(*c.stream, c.from, c.scans[u], budget);
            if (c.found[u])
                last = std::max(last, *c.found[u]);
            else
                all = false;
        }
        if (all) Triggered(last);
        return;
    }
    // Otherwise the earliest hit wins. With a hit at 500 in one unit and the other scanned only up
    // to 300, the trigger is held back until the second scan reaches 500 or finds an earlier hit.
    std::optional<std::int64_t> best;
    for (int u = 0; u < 2; ++u) {
        if (c.active[u] && c.found[u] && (!best || *c.found[u] < *best)) best = c.found[u];
    }
    for (int u = 0; u < 2; ++u) {
        if (!c.active[u] || c.found[u]) continue;
        if (best && c.scans[u].begun && c.scans[u].next >= *best) continue;
        c.found[u] = c.units[u].Search(*c.stream, c.from, c.scans[u], budget);
        if (c.found[u] && (!best || *c.found[u] < *best)) best = c.found[u];
    }
    if (!best) return;
    for (int u = 0; u < 2; ++u) {
        // A unit still unsearched before the best candidate could hold an earlier trigger.
        if (c.active[u] && c.units[u].AnyCondition() && !c.found[u] && c.scans[u].next < *best) return;
    }
    Triggered(*best);
}

// Fills the capture's words from the stream at once, including samples that still lie in the
// future, and sets completion to the time the last of them is due.
void CaptureEngine::Triggered(std::int64_t sample) {
    Capture& c = cap_;
    c.searching = false;
    c.trigger = sample;
    const SampleStream& s = *c.stream;
    if (c.clock.compressed) {
        std::int64_t n = sample;
        for (std::int64_t p = 0; p < kPairs; ++p) {
            const std::uint64_t v = s.Value(n);
            std::int64_t count = 0;
            // One run from the stream may end where the value does not actually change, so equal
            // neighbours are joined until the value differs or the pair is full.
            while (count < kRepeatCap) {
                const std::int64_t len = s.RunLength(n + count, kRepeatCap - count);
                count += len;
                if (s.Value(n + count) != v) break;
            }
            c.words[2 * p] = v;
            // Stored as length minus one, so a single sample is 0 and the longest run, 2^32, still
            // fits in 32 bits.
            c.words[2 * p + 1] = static_cast<std::uint64_t>(count - 1);
            n += count;
            // A constant input fills 2^32 samples per pair, so it passes the 2^36 limit at the
            // 17th pair.
            if (n - sample > kLongestCompressedSpan) {
                c.trigger.reset();  // the capture stays waiting for ever
                return;
            }
        }
        c.completion = s.TimeOf(n);
    } else {
        const std::int64_t first = sample - c.pre;
        int i = 0;
        while (i < kMemoryWords) {
            const std::uint64_t v = s.Value(first + i);
            const std::int64_t len = s.RunLength(first + i, kMemoryWords - i);
            std::fill_n(c.words.begin() + i, len, v);
            i += static_cast<int>(len);
        }
        // If pre spans the whole memory, the last stored word is the sample before the trigger;
        // the capture still cannot finish before the trigger itself.
        c.completion = s.TimeOf(std::max(first + kMemoryWords - 1, sample));
    }
}

bool CaptureEngine::IsComplete(std::int64_t now) const {
    const Capture& c = cap_;
    if (c.committed) return true;
    if (!c.trigger || c.abandoned) return false;
    return instant_ || now >= c.completion;
}

bool CaptureEngine::Complete(std::int64_t now) {
    Capture& c = cap_;
    // With a running clock each poll pays for a small further piece of the search, so a late
    // trigger shows up after several polls.
    if (c.searching && c.sampling && !instant_) SearchStep(kPollSearchRuns);
    if (!IsComplete(now)) return false;
    // Copied once per capture, together with its byte order, so that the words are later
    // interleaved the way they were captured.
    if (!c.committed) {
        memory_ = c.words;
        memoryOrder_ = c.order;
        c.committed = true;
    }
    return true;
}

CaptureReport CaptureEngine::Report() const {
    const Capture& c = cap_;
    CaptureReport r;
    r.started = c.startReceived;
    r.sampling = c.sampling;
    r.armed = c.armed;
    r.forced = c.forced;
    r.triggered = c.trigger.has_value();
    r.complete = c.committed;
    r.compressed = c.clock.compressed;
    r.external = c.clock.external;
    r.rateIndex = c.clock.rateIndex;
    r.order = c.order;
    r.preTriggerSamples = c.pre;
    r.periodNs = c.period;
    if (c.stream) {
        const std::int64_t first = c.trigger ? (c.clock.compressed ? *c.trigger : *c.trigger - c.pre) : 0;
        r.firstSampleTime = c.stream->TimeOf(first);
        if (c.trigger) r.triggerTime = c.stream->TimeOf(*c.trigger);
    }
    r.completionTime = c.completion;
    return r;
}

}  // namespace emulator
