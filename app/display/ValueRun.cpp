// Runs of constant bus value or signal level along a capture, and the bus value of an entry.
#include "display/ValueRun.h"

#include "document/CaptureBuffer.h"
#include "document/SignalTable.h"

namespace display {

namespace {

// Member signal indices in walk order: the first one becomes the most significant bit.
struct MemberWalk {
    int count = 0;
    std::array<int, kSignalCount> signal{};

    MemberWalk(std::uint64_t mask, int order) {
        if (order == kMsbOnTop) {
            for (int s = 0; s < kSignalCount; ++s) Add(mask, s);
        } else {
            for (int s = kSignalCount - 1; s >= 0; --s) Add(mask, s);
        }
    }
    void Add(std::uint64_t mask, int s) {
        if ((mask >> s) & 1u) signal[count++] = s;
    }
    std::uint64_t Pack(std::uint64_t word) const {
        std::uint64_t v = 0;
        for (int i = 0; i < count; ++i) v = (v << 1) | ((word >> signal[i]) & 1u);
        return v;
    }
};

int EntryCount(const CaptureBuffer& capture) { return capture.compressed ? kCapturePairs : kCaptureWords; }

std::uint64_t EntryWord(const CaptureBuffer& capture, int e) {
    return capture.Word(capture.compressed ? std::int64_t{2} * e : e);
}

}  // namespace

std::uint64_t BusValueAt(const CaptureBuffer& capture, int entry, std::uint64_t mask, int order) {
    if (entry < 0 || entry >= EntryCount(capture)) return 0;
    return MemberWalk(mask, order).Pack(EntryWord(capture, entry));
}

namespace {

// One pass over the entries with the value function inlined; runs close on a change and at
// the last entry, whose own run is never stored.
template <bool Compressed, typename ValueOf>
void CollectRuns(const std::uint64_t* words, ValueOf valueOf, ValueRunBuffer& runs, int& count) {
    const int n = Compressed ? kCapturePairs : kCaptureWords;
    auto lengthOf = [words](int e) -> std::uint64_t {
        if constexpr (Compressed) return (words[2 * e + 1] & 0xFFFFFFFFu) + 1;
        return 1;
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
    if (capture.compressed) CollectRuns<true>(capture.words.data(), valueOf, runs, count);
    else CollectRuns<false>(capture.words.data(), valueOf, runs, count);
}

}  // namespace

void BuildValueRuns(const CaptureBuffer& capture, std::uint64_t mask, int order, int signal, bool busMode,
                    ValueRunBuffer& runs, int& count) {
    if (busMode) {
        const MemberWalk walk(mask, order);
        CollectRuns(capture, [&walk](std::uint64_t w) { return walk.Pack(w); }, runs, count);
    } else if (signal >= 0 && signal < kSignalCount) {
        CollectRuns(capture, [signal](std::uint64_t w) -> std::uint64_t { return (w >> signal) & 1u; }, runs, count);
    } else {
        CollectRuns(capture, [](std::uint64_t) -> std::uint64_t { return 0; }, runs, count);
    }
}

}  // namespace display
