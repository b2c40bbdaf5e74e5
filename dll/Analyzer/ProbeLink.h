// SPDX-License-Identifier: GPL-3.0-or-later
/* ProbeLink: the C exports of the instrument's device library and the trigger record shared
 * with the program. Compiles as C and as C++.
 *
 * Threads: calls must not overlap. The library keeps one location table and one register
 * image for the whole process and takes no lock around them or around an instrument's
 * transfers, so the caller serialises every export (in Korvix the hardware session runs
 * each call under its instrument lock). Only the backend choice is guarded inside. */
#ifndef PROBELINK_PROBELINK_H
#define PROBELINK_PROBELINK_H

#include <stdint.h>

#if defined(PROBELINK_BUILDING)
#define PROBELINK_API __attribute__((visibility("default")))
#else
#define PROBELINK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The counts the library and its callers share: instruments SearchLA lists at most, sample
 * rate indexes of LASetSampleRate, and signals of a sample word. */
#define PROBELINK_MAX_INSTRUMENTS 16
#define PROBELINK_RATE_COUNT 18
#define PROBELINK_SIGNAL_COUNT 34

/* One trigger unit (A or B). Passed by pointer to LASetTrigger; the program and the library
 * share this declaration, so the field order and widths are fixed. Bus values (dataMin,
 * dataMax, relativeValue) are compact: bit k belongs to the k-th lowest signal of the mask. */
typedef struct TriggerSetting {
    int32_t edgeEnable;       /* 1 = the edge condition is used */
    int32_t edgeSignal;       /* signal number 0-33 of the edge */
    int32_t edgeType;         /* EdgeType: 0 rising, 1 falling, 2 rising or falling, 3 none */
    int32_t dataEnable;       /* 1 = the bus value condition is used */
    uint64_t dataMask;        /* signals of the watched bus, bit n = signal n */
    uint64_t dataMin;         /* lower bus value */
    uint64_t dataMax;         /* upper bus value */
    uint8_t dataCompare;      /* CompareMode of the bus value */
    int32_t durationEnable;   /* 1 = the duration condition is used */
    int64_t durationMin;      /* lower duration in samples */
    int64_t durationMax;      /* upper duration in samples */
    uint8_t durationCompare;  /* CompareMode of the duration */
    int32_t relativeEnable;   /* 1 = the relative value condition is used */
    uint64_t relativeMask;    /* signals of the relative-value bus */
    uint64_t relativeValue;   /* relative value, as a bus value */
    uint8_t relativePosition; /* RelativePosition: 0 next, 1 current, 2 previous */
} TriggerSetting;

/* Instrument search and probing. Every export but SearchLA and LAGetLevel takes the device
 * index (position in the location table that SearchLA filled); 1 = success, 0 = failure. */
PROBELINK_API int32_t SearchLA(int32_t* count, uint32_t* locations); /* room for 16 locations */
PROBELINK_API int32_t LACheck(int32_t index);
PROBELINK_API int32_t Test(int32_t index);

/* Capture control. */
PROBELINK_API int32_t LASetSampleRate(int32_t index, int32_t rate, int32_t compress, int32_t external);
PROBELINK_API int32_t LASetThresholdVolt(int32_t index, float voltsA, float voltsB);
/* On success the new value of register 15 (its low 10 bits: pairs recorded after the
 * trigger); 0 on failure. */
PROBELINK_API uint64_t LASetPreTrigger(int32_t index, int32_t percent);
PROBELINK_API int32_t LATrigPre(int32_t index, int32_t forceUnit, int32_t waitForTrigger, int32_t runAfterArm,
                                uint32_t periodNs, double prePercent);
/* 0 = not opened, 2 = status reply too short (outputs untouched), 1 = echo right, else 0. */
PROBELINK_API int32_t LAReadLogic(int32_t index, uint64_t* value, int32_t* done);
/* Reads the 2048 sample words; 0 when not opened, when the run bit's acknowledge before the
 * memory failed or when a memory block brought no byte at all (samples untouched). A block
 * cut short reads its missing bytes as 0. */
PROBELINK_API int32_t LATrigLast(int32_t index, uint64_t* samples);
PROBELINK_API void LAGetLevel(const uint64_t* samples, uint32_t count, uint8_t* levels, int32_t bit);

/* Trigger programming; combination 0 only A, 1 only B, 2 either, 3 both. */
PROBELINK_API int32_t LASetTrigger(int32_t index, int32_t combination, const TriggerSetting* triggerA,
                                   const TriggerSetting* triggerB, int32_t rateIndex);

/* EEPROM words of the USB chip and the threshold correction built from them. */
PROBELINK_API int32_t LAReadEE(int32_t index, int32_t word, uint16_t* value);
PROBELINK_API int32_t LAWriteEE(int32_t index, int32_t word, int32_t value);
PROBELINK_API int32_t LAEraseEE(int32_t index);
PROBELINK_API float LAXiuZheng(int32_t index, float volts, int32_t level);

#ifdef __cplusplus
}
#endif

#endif /* PROBELINK_PROBELINK_H */
