// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator's option string: the text after "emulator:" in PROBELINK_BACKEND.
#pragma once

#include <cstdint>
#include <string>

namespace emulator {

// Grammar: OPTION[,OPTION...] with OPTION one of
//   bench | counter | quiet      signal scenario (default bench)
//   instant                      captures complete at once and time is virtual (no real waits)
//   calibrated | erased          EEPROM holds an ideal calibration (default) or is erased (0xFFFF)
//   instruments=N                N instruments (1-16) at distinct locations
//   readtimeout=MS               read timeout used instead of the one the host sets
//   dropack=K                    no reply to the K-th command frame
//   cutstatus=K                  the K-th status reply carries only 3 of its 7 bytes
//   stale=K                      one stale byte 0x00 before the reply to the K-th bracket command
//   delay=K                      the reply to the K-th command arrives just after the read timeout
//   unplug=K                     the instrument is pulled out right after its K-th command
//   replug=M                     an unplugged instrument comes back after M refused opens
// Counts K and M start at 1 and concern the first instrument.
struct EmulatorOptions {
    std::string scenario = "bench";
    int instruments = 1;
    bool instant = false;
    bool calibrated = true;
    std::int64_t readTimeoutMs = -1;  // -1: the host's timeout
    std::int64_t dropAck = 0;
    std::int64_t cutStatus = 0;
    std::int64_t staleBracket = 0;
    std::int64_t delayReply = 0;
    std::int64_t unplugAfter = 0;
    std::int64_t replugAfter = 0;

    static constexpr int kMaxInstruments = 16;

    // False with a description in *error for an unknown or malformed option.
    static bool Parse(const std::string& text, EmulatorOptions* out, std::string* error);
};

}  // namespace emulator
