// SPDX-License-Identifier: GPL-3.0-or-later
/* A C program that knows ProbeLink only through ProbeLink.h runs a configuration, the same
 * configuration again, the thresholds and one forced capture against the emulator's counter
 * scenario: the samples must count up by one, and the trace is compared with
 * CaptureFromC.trace. */
#include <stdio.h>

#include "ProbeLink.h"

enum { kSamples = 2048, kMaxPolls = 1000 };
static const uint64_t kSignalMask = (1ull << 34) - 1;

int main(void) {
    int32_t count = 0;
    uint32_t locations[16] = {0};
    if (SearchLA(&count, locations) != 1 || count != 1) {
        printf("search: count %d\n", (int)count);
        return 1;
    }
    if (LASetSampleRate(0, 3, 0, 0) != 1 || LASetSampleRate(0, 3, 0, 0) != 1) return 2;
    if (LASetThresholdVolt(0, 1.3f, 1.3f) != 1) return 2;
    if (LATrigPre(0, 0, 0, 0, 40, 50.0) != 1) return 3;
    uint64_t levels = 0;
    int32_t done = 0;
    int polls = 0;
    while (!done && polls++ < kMaxPolls) {
        if (LAReadLogic(0, &levels, &done) != 1) return 4;
    }
    if (!done) return 5;
    static uint64_t samples[kSamples];
    if (LATrigLast(0, samples) != 1) return 6;
    for (int i = 1; i < kSamples; ++i) {
        if (((samples[i - 1] + 1) & kSignalMask) != (samples[i] & kSignalMask)) {
            printf("sample %d: %llx after %llx\n", i, (unsigned long long)samples[i],
                   (unsigned long long)samples[i - 1]);
            return 7;
        }
    }
    printf("capture ok after %d polls\n", polls);
    return 0;
}
