// SPDX-License-Identifier: GPL-3.0-or-later
// Time as the emulated instrument sees it: the real steady clock, or a virtual clock that
// moves only when waited on or advanced, so that timeouts and captures cost tests nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace emulator {

class EmulatorClock {
  public:
    virtual ~EmulatorClock() = default;
    // Nanoseconds since an origin that leaves room for sample times before "now".
    virtual std::int64_t Now() const = 0;
    // Blocks (real clock) or jumps (virtual clock) until Now() >= t.
    virtual void SleepUntil(std::int64_t t) = 0;
    // Moves a virtual clock forward to t when it is behind; the real clock ignores it.
    virtual void Reach(std::int64_t t) = 0;
    // True when time passes only by SleepUntil, Reach and Advance.
    virtual bool IsVirtual() const = 0;
};

// Start of every emulator clock: one second, so that pre-trigger samples never need negative time.
inline constexpr std::int64_t kClockOrigin = 1'000'000'000;

class SteadyEmulatorClock : public EmulatorClock {
  public:
    SteadyEmulatorClock();
    std::int64_t Now() const override;
    void SleepUntil(std::int64_t t) override;
    void Reach(std::int64_t) override {}
    bool IsVirtual() const override { return false; }

  private:
    std::chrono::steady_clock::time_point start_;
};

class VirtualClock : public EmulatorClock {
  public:
    std::int64_t Now() const override { return now_.load(); }
    void SleepUntil(std::int64_t t) override { Reach(t); }
    void Reach(std::int64_t t) override;
    bool IsVirtual() const override { return true; }
    void Advance(std::int64_t ns) { now_.fetch_add(ns); }

  private:
    std::atomic<std::int64_t> now_{kClockOrigin};
};

}  // namespace emulator
