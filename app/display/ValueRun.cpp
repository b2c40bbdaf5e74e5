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

std::uint64_t EntryLength(const CaptureBuffer& capture, int e) {
    if (!capture.compressed) return 1;
    return (capture.Word(std::int64_t{2} * e + 1) & 0xFFFFFFFFu) + 1;
}

}  // namespace

std::uint64_t BusValueAt(const CaptureBuffer& capture, int entry, std::uint64_t mask, int order) {
    if (entry < 0 || entry >= EntryCount(capture)) return 0;
    return MemberWalk(mask, order).Pack(EntryWord(capture, entry));
}

void BuildValueRuns(const CaptureBuffer& capture, std::uint64_t mask, int order, int signal, bool busMode,
                    ValueRunBuffer& runs, int& count) {
    const int n = EntryCount(capture);
    const MemberWalk walk(mask, order);
    const int bit = (signal >= 0 && signal < kSignalCount) ? signal : -1;
    auto valueOf = [&](int e) -> std::uint64_t {
        std::uint64_t w = EntryWord(capture, e);
        if (busMode) return walk.Pack(w);
        return bit < 0 ? 0 : ((w >> bit) & 1u);
    };

    count = 0;
    ValueRun current{valueOf(0), EntryLength(capture, 0), 0, 0};
    for (int e = 1; e < n; ++e) {
        std::uint64_t v = valueOf(e);
        if (v != current.value || e == n - 1) {
            current.lastEntry = e - 1;
            runs[count++] = current;
            current = ValueRun{v, EntryLength(capture, e), e, e};
        } else {
            current.length += EntryLength(capture, e);
        }
    }
}

}  // namespace display
