// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of constant bus value or signal level along a capture, and the bus value of an entry.
#include "base/ValueRun.h"

#include "base/CaptureBuffer.h"
#include "base/SignalTable.h"

namespace display {

namespace {

// Packs the member bits of a word into the bus value. The members are gathered as runs of
// adjacent mask bits (lowest signal index in bit 0); when the walk starts at the lowest
// index (order 1) that one is the most significant bit, so the gathered bits are reversed.
struct MemberWalk {
    struct Segment {
        int shift = 0;
        std::uint64_t bits = 0;
        int out = 0;
    };
    int count = 0;
    int segments = 0;
    bool reversed = false;
    std::array<Segment, kSignalCount> segment{};

    MemberWalk(std::uint64_t mask, int order) : reversed(order == kMsbOnTop) {
        mask &= kSignalBitsMask;
        for (int s = 0; s < kSignalCount;) {
            if (!((mask >> s) & 1u)) {
                ++s;
                continue;
            }
            int width = 0;
            while (s + width < kSignalCount && ((mask >> (s + width)) & 1u)) ++width;
            segment[segments++] = Segment{s, (std::uint64_t{1} << width) - 1, count};
            count += width;
            s += width;
        }
    }
    static std::uint64_t Reverse(std::uint64_t v) {
        v = ((v >> 1) & 0x5555555555555555ull) | ((v & 0x5555555555555555ull) << 1);
        v = ((v >> 2) & 0x3333333333333333ull) | ((v & 0x3333333333333333ull) << 2);
        v = ((v >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((v & 0x0F0F0F0F0F0F0F0Full) << 4);
        v = ((v >> 8) & 0x00FF00FF00FF00FFull) | ((v & 0x00FF00FF00FF00FFull) << 8);
        v = ((v >> 16) & 0x0000FFFF0000FFFFull) | ((v & 0x0000FFFF0000FFFFull) << 16);
        return (v >> 32) | (v << 32);
    }
    std::uint64_t Pack(std::uint64_t word) const {
        std::uint64_t v = 0;
        for (int i = 0; i < segments; ++i)
            v |= ((word >> segment[i].shift) & segment[i].bits) << segment[i].out;
        if (reversed && count > 0) v = Reverse(v) >> (64 - count);
        return v;
    }
};

std::uint64_t EntryWord(const CaptureBuffer& capture, int e) {
    return capture.Word(capture.compressed ? std::int64_t{2} * e : e);
}

}  // namespace

std::uint64_t BusValueAt(const CaptureBuffer& capture, int entry, std::uint64_t mask, int order) {
    if (entry < 0 || entry >= capture.RunCount()) return 0;
    return MemberWalk(mask, order).Pack(EntryWord(capture, entry));
}

namespace {

// One pass over the entries with the value function inlined; runs close on a change and at
// the last entry, whose own run is never stored.
template <bool Compressed, typename ValueOf>
void CollectRuns(const std::uint64_t* words, ValueOf valueOf, ValueRunBuffer& runs, int& count) {
    const int n = Compressed ? kCapturePairs : kCaptureWords;
    auto lengthOf = [words](int e) -> std::uint64_t {
        if constexpr (Compressed) {
            return (words[2 * e + 1] & 0xFFFFFFFFu) + 1;
        } else {
            (void)words;
            (void)e;
            return 1;
        }
    };
    auto wordOf = [words](int e) { return Compressed ? words[2 * e] : words[e]; };
    count = 0;
    ValueRun current{valueOf(wordOf(0)), lengthOf(0), 0, 0};
    for (int e = 1; e < n; ++e) {
        const std::uint64_t v = valueOf(wordOf(e));
        if (v != current.value || e == n - 1) {
            current.lastEntry = e - 1;
            runs[count++] = current;
            current = ValueRun{v, lengthOf(e), e, e};
        } else {
            current.length += lengthOf(e);
        }
    }
}

template <typename ValueOf>
void CollectRuns(const CaptureBuffer& capture, ValueOf valueOf, ValueRunBuffer& runs, int& count) {
    if (capture.compressed)
        CollectRuns<true>(capture.words.data(), valueOf, runs, count);
    else
        CollectRuns<false>(capture.words.data(), valueOf, runs, count);
}

}  // namespace

void BuildValueRuns(const CaptureBuffer& capture, std::uint64_t mask, int order, int signal, bool busMode,
                    ValueRunBuffer& runs, int& count) {
    if (busMode) {
        const MemberWalk walk(mask, order);
        CollectRuns(
            capture, [&walk](std::uint64_t w) { return walk.Pack(w); }, runs, count);
    } else if (signal >= 0 && signal < kSignalCount) {
        CollectRuns(
            capture, [signal](std::uint64_t w) -> std::uint64_t { return (w >> signal) & 1u; }, runs, count);
    } else {
        CollectRuns(
            capture, [](std::uint64_t) -> std::uint64_t { return 0; }, runs, count);
    }
}

}  // namespace display
