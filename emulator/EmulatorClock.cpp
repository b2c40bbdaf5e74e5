// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator's clocks.
#include "EmulatorClock.h"

#include <thread>

namespace emulator {

// Counts real time from construction on top of kClockOrigin, so two seconds in, Now() is
// 3'000'000'000, and raises virtual time without a lock.
SteadyEmulatorClock::SteadyEmulatorClock() : start_(std::chrono::steady_clock::now()) {}

std::int64_t SteadyEmulatorClock::Now() const {
    return kClockOrigin +
           std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
               .count();
}

void SteadyEmulatorClock::SleepUntil(std::int64_t t) {
    const std::int64_t wait = t - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

void VirtualClock::Reach(std::int64_t t) {
    std::int64_t cur = now_.load();
    // A failed exchange reloads cur, so the loop ends if another thread has already reached t.
    while (cur < t && !now_.compare_exchange_weak(cur, t)) {
    }
}

}  // namespace emulator
