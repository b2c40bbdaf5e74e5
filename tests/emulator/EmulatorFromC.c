// SPDX-License-Identifier: GPL-3.0-or-later
/* A C program that knows only ProbeLink.h: configures the instrument, runs one capture and
 * checks the samples. Argument "counter": a forced capture whose samples count up by one
 * with the preset trigger sample; "bench": a Normal capture that triggers on a rising ACLK
 * edge. Run with PROBELINK_BACKEND=emulator:<scenario>,instant. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "ProbeLink.h"

#define SAMPLES 2048
#define RATE 10
#define PERIOD_NS 1280u
#define PERCENT 25

static int Fail(const char* what) {
    fprintf(stderr, "EmulatorFromC: %s\n", what);
    return 1;
}

int main(int argc, char** argv) {
    const int counter = argc > 1 && strcmp(argv[1], "counter") == 0;
    int32_t count = 0;
    uint32_t locations[16];
    static uint64_t samples[SAMPLES];
    TriggerSetting a, b;
    uint64_t levels = 0;
    int32_t done = 0;
    int polls = 0, preset, i;

    if (SearchLA(&count, locations) != 1 || count != 1) return Fail("search did not find one instrument");
    if (LASetSampleRate(0, RATE, 0, 0) != 1) return Fail("sample rate refused");
    if (LASetThresholdVolt(0, 1.2f, 1.2f) != 1) return Fail("thresholds refused");
    preset = (1024 - (int)(LASetPreTrigger(0, PERCENT) & 0x3FF)) * 2;
    if (preset != 512) return Fail("pre-trigger 25 % does not put the trigger at sample 512");
    memset(&a, 0, sizeof a);
    memset(&b, 0, sizeof b);
    a.edgeEnable = 1; /* rising edge of ACLK */
    if (LASetTrigger(0, 0, &a, &b, RATE) != 1) return Fail("trigger refused");
    if (LATrigPre(0, 0, counter ? 0 : 1, 0, PERIOD_NS, PERCENT) != 1) return Fail("arm failed");
    while (!done && polls < 100) {
        if (LAReadLogic(0, &levels, &done) != 1) return Fail("status poll failed");
        ++polls;
    }
    if (!done) return Fail("the capture did not complete");
    if (LATrigLast(0, samples) != 1) return Fail("memory read failed");
    if (counter) {
        for (i = 1; i < SAMPLES; ++i) {
            if (samples[i] != samples[i - 1] + 1) return Fail("counter samples are not consecutive");
        }
    } else if ((samples[preset] & 1) != 1 || (samples[preset - 1] & 1) != 0) {
        return Fail("the trigger sample is not a rising ACLK edge");
    }
    printf("%s: %d polls, sample %d = 0x%llx\n", counter ? "counter" : "bench", polls, preset,
           (unsigned long long)samples[preset]);
    return 0;
}
