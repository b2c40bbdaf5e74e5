// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument emulator as a USB backend: one or more emulated instruments behind the
// UsbBackend operations, with the fault injection and inspection API that tests use.
// Every operation is guarded by one mutex, so a test thread may inject faults while another
// thread talks to the instruments through ProbeLink.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EmulatedInstrument.h"
#include "EmulatorClock.h"
#include "EmulatorOptions.h"
#include "UsbBackend.h"

namespace emulator {

class EmulatorBackend : public probelink::UsbBackend {
  public:
    // Location of instrument i: bus 1, port path 1.1.(i + 1).
    static constexpr std::uint32_t kFirstLocation = 0x111;
    // A delayed reply without an explicit delay arrives just after the read timeout.
    static constexpr std::int64_t kPastTimeout = -1;

    // clock: null gives a virtual clock with `instant` and the real steady clock otherwise.
    explicit EmulatorBackend(const EmulatorOptions& options = EmulatorOptions{},
                             std::shared_ptr<EmulatorClock> clock = nullptr);
    // From an option string ("counter,instant"); null with *error on a bad option.
    static std::unique_ptr<EmulatorBackend> Create(const std::string& options, std::string* error,
                                                   std::shared_ptr<EmulatorClock> clock = nullptr);

    // UsbBackend
    probelink::UsbStatus ListLocations(std::uint32_t* locations, int capacity, int* count) override;
    probelink::UsbStatus OpenByLocation(std::uint32_t location, probelink::UsbHandle* handle) override;
    probelink::UsbStatus SetTimeouts(probelink::UsbHandle handle, std::uint32_t readMs,
                                     std::uint32_t writeMs) override;
    probelink::UsbStatus Read(probelink::UsbHandle handle, std::uint8_t* buffer, std::uint32_t count,
                              std::uint32_t* received) override;
    probelink::UsbStatus Write(probelink::UsbHandle handle, const std::uint8_t* data, std::uint32_t count,
                               std::uint32_t* written) override;
    probelink::UsbStatus Close(probelink::UsbHandle handle) override;
    probelink::UsbStatus ReadEE(probelink::UsbHandle handle, std::uint32_t word,
                                std::uint16_t* value) override;
    probelink::UsbStatus WriteEE(probelink::UsbHandle handle, std::uint32_t word,
                                 std::uint16_t value) override;
    probelink::UsbStatus EraseEE(probelink::UsbHandle handle) override;

    // --- Scenario and instruments
    bool SetScenario(const std::string& name);  // false for an unknown name
    std::string ScenarioName() const;
    int InstrumentCount() const;
    std::uint32_t Location(int instrument) const;
    EmulatorClock& Clock() const { return *clock_; }

    // --- Fault injection (instrument 0 unless given)
    void Unplug(int instrument = 0);  // opens fail and open handles stop working
    void Replug(int instrument = 0);  // back at the same location, powered up afresh
    bool Plugged(int instrument = 0) const;
    void ReplugAfterOpens(int refusedOpens, int instrument = 0);
    void DropNextReply(int instrument = 0);                           // the next command gets no reply
    void CutNextStatus(int instrument = 0, std::uint32_t bytes = 3);  // the next status reply is short
    void StaleBeforeNextBracket(int instrument = 0, int count = 1, std::uint8_t value = 0x00);
    void DelayNextReply(int instrument = 0, std::int64_t delayMs = kPastTimeout);
    // The faults of an option string ("dropack=3,unplug=9"), counted from now on instead of
    // from power-up: dropack=3 drops the reply to the third command from now. Other options
    // are ignored; false with *error for a malformed string.
    bool InjectFaults(const std::string& options, std::string* error = nullptr, int instrument = 0);
    // Overrides the read timeout the host sets (-1 restores it).
    void SetReadTimeoutOverride(std::int64_t ms);

    // --- Inspection
    RegisterFile::Values Registers(int instrument = 0) const;
    bool BracketOpen(int instrument = 0) const;
    CaptureReport LastCapture(int instrument = 0) const;
    std::uint16_t EepromWord(int instrument, std::uint32_t word) const;
    void SetEepromWord(int instrument, std::uint32_t word, std::uint16_t value);
    std::int64_t CommandCount(int instrument = 0) const;
    // Every protocol violation seen, prefixed with "instrument N: ".
    std::vector<std::string> Violations() const;
    // Writes each violation to standard error as it happens (the PROBELINK_BACKEND path).
    void ReportViolationsOnStderr();
    void ClearViolations();

  private:
    struct OpenHandle {
        int instrument;
        std::int64_t readTimeoutNs;
        bool live;  // false once its instrument was unplugged
    };

    EmulatedInstrument& At(int instrument);
    const EmulatedInstrument& At(int instrument) const;
    OpenHandle* Find(probelink::UsbHandle handle);
    // InvalidHandle for an unknown handle, IoError once its instrument was unplugged.
    probelink::UsbStatus FindLive(probelink::UsbHandle handle, OpenHandle** found);
    std::int64_t ReadTimeoutNs(const OpenHandle& h) const;
    void UnplugLocked(int instrument);

    mutable std::mutex mutex_;
    std::shared_ptr<EmulatorClock> clock_;
    std::shared_ptr<const Scenario> scenario_;
    std::vector<std::unique_ptr<EmulatedInstrument>> instruments_;
    std::map<probelink::UsbHandle, OpenHandle> handles_;
    probelink::UsbHandle nextHandle_ = 1;
    std::int64_t readTimeoutOverrideMs_ = -1;
};

}  // namespace emulator
