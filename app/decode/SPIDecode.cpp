// SPDX-License-Identifier: GPL-3.0-or-later
// SPI decoding: clock transitions counted inside each active CS stretch, data sampled after
// the mode's transition of every clock period.
#include "decode/SPIDecode.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/ValueRun.h"
#include "decode/AnnotationText.h"
#include "decode/EntryLevels.h"

namespace {

constexpr int kBitsPerValue = 32;  // the frame accumulator
constexpr int kTransitionsPerPeriod = 2;

// Transition of each clock period after which the data is read: the first for modes 0 and
// 2, the second for modes 1 and 3. Both directions count, so the polarity does not matter.
int TargetTransition(int mode) {
    return mode == 1 || mode == 3 ? 2 : 1;
}

// One frame of a stretch: where its first clock period begins, and its value so far.
struct Frame {
    int first = 0;
    std::uint32_t value = 0;
};

}  // namespace

AnnotationList DecodeSPIAnnotations(const CaptureBuffer& capture, const CSPIDecoder& settings, int channel) {
    const int count = capture.RunCount();
    AnnotationList items;
    if (channel < 0 || channel >= kSpiChannels) return items;

    const EntryLevels clock(capture, settings.clockSignal);
    const EntryLevels data(capture, settings.dataSignal[static_cast<std::size_t>(channel)]);
    const std::uint64_t active = settings.csActiveLow ? 0 : 1;
    const int target = TargetTransition(settings.mode);

    display::ValueRunBuffer runs;  // room for the most runs a capture can give
    int runCount = 0;
    display::BuildValueRuns(capture, 0, 0, settings.csSignal, false, runs, runCount);

    items.reserve(static_cast<std::size_t>(runCount) + 1);
    const int length = settings.frameLength;
    std::vector<Frame> frames;  // the frames of one stretch
    int edgeCount = 0;          // carried from one stretch to the next
    int prevEnd = 0;
    for (int r = 0; r < runCount; ++r) {
        const display::ValueRun& run = runs[static_cast<std::size_t>(r)];
        if (run.value != active) continue;
        const int f = run.firstEntry;
        const int end = run.lastEntry + 1;
        items.push_back({prevEnd, f, {}, AnnotationKind::Idle});

        frames.clear();
        std::uint32_t value = 0;
        int bitCount = 0;
        int bit = 0;  // bits of the current frame
        bool sampled = false;
        int periodStart = f;  // entry after the first transition of the current clock period
        for (int s = f; s < end; ++s) {
            if (clock.At(s) != clock.At(s + 1) && ++edgeCount == 1) periodStart = s + 1;
            if (edgeCount == target && !sampled) {
                if (bit == 0) {
                    frames.push_back({periodStart, 0});
                    value = 0;
                }
                const std::uint32_t d = static_cast<std::uint32_t>(data.At(s + 1));
                if (!settings.lsbFirst)
                    value = (value | d) << 1;
                else if (bit < kBitsPerValue)  // bits beyond the accumulator drop out
                    value |= d << bit;
                ++bitCount;
                if (++bit == length) {
                    frames.back().value = settings.lsbFirst ? value : value >> 1;
                    bit = 0;
                }
                sampled = true;
            }
            if (edgeCount == kTransitionsPerPeriod) {
                edgeCount = 0;
                sampled = false;
            }
        }
        // Each frame over its own clock periods, the first from the stretch's start and the
        // last up to its end; bits left over after the whole frames (a stretch cut by the
        // end of the capture, say) form one last box, marked incomplete.
        if (length > 0 && bitCount > 0) {
            if (bit != 0) frames.back().value = settings.lsbFirst ? value : value >> 1;
            for (std::size_t k = 0; k < frames.size(); ++k) {
                const int from = k == 0 ? f : frames[k].first;
                const int to = k + 1 < frames.size() ? frames[k + 1].first : end;
                std::string text = HexValueText(frames[k].value);
                if (k + 1 == frames.size() && bit != 0) text += kIncompleteMark;
                items.push_back({from, to, std::move(text), AnnotationKind::Box});
            }
        } else {
            items.push_back({f, end, {}, AnnotationKind::Idle});
        }
        prevEnd = end;
    }
    items.push_back({prevEnd, count, {}, AnnotationKind::Idle});
    return items;
}
