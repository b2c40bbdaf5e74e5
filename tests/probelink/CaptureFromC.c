/* A C program that knows ProbeLink only through ProbeLink.h runs one configuration, the same
 * configuration again, and one forced capture against the instrument emulator; its trace is
 * compared with CaptureFromC.trace. (The samples themselves are the emulator's tests.) */
#include <stdio.h>

#include "ProbeLink.h"

enum { kSamples = 2048, kMaxPolls = 1000 };

int main(void) {
    int32_t count = 0;
    uint32_t locations[16] = {0};
    if (SearchLA(&count, locations) != 1 || count != 1) {
        printf("search: count %d\n", (int)count);
        return 1;
    }
    if (LASetSampleRate(0, 3, 0, 0) != 1 || LASetSampleRate(0, 3, 0, 0) != 1) return 2;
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
    printf("capture ok after %d polls\n", polls);
    return 0;
}
