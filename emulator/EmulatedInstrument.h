// SPDX-License-Identifier: GPL-3.0-or-later
// One emulated instrument: decodes command frames from its side of the cable, keeps the
// register file, brackets, capture engine and EEPROM, queues its replies, applies injected
// faults and records every protocol violation it sees.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CaptureEngine.h"
#include "Eeprom.h"
#include "EmulatorClock.h"
#include "RegisterFile.h"
#include "Scenario.h"

namespace emulator {

// Faults waiting for their moment; counts are 1-based event numbers, 0 = none.
struct PendingFaults {
    std::int64_t dropReplyAt = 0;  // command number whose reply is not sent
    std::int64_t cutStatusAt = 0;  // status request number whose reply is cut short
    std::uint32_t cutStatusBytes = 3;
    std::int64_t staleBracketAt = 0;  // bracket command number whose reply gets stale bytes first
    int staleCount = 1;
    std::uint8_t staleValue = 0x00;
    std::int64_t delayReplyAt = 0;      // command number whose reply comes late
    std::int64_t delayNs = -1;          // -1: just past the read timeout
    std::int64_t unplugAfter = 0;       // command number after which the instrument is pulled out
    std::int64_t replugAfterOpens = 0;  // refused opens after which it is plugged in again
};

class EmulatedInstrument {
  public:
    EmulatedInstrument(std::uint32_t location, bool instant, std::shared_ptr<const Scenario> scenario);

    std::uint32_t Location() const { return location_; }
    bool Present() const { return present_; }
    bool IsOpen() const { return open_; }
    void SetOpen(bool open);
    // Pulling the plug loses everything but the EEPROM; plugging in starts from power-up.
    void Unplug();
    void Replug();
    void SetScenario(std::shared_ptr<const Scenario> scenario) { scenario_ = std::move(scenario); }

    // One USB write from the host. readTimeoutNs tells a delayed reply how late to come.
    void HostWrite(const std::uint8_t* data, std::uint32_t count, std::int64_t now,
                   std::int64_t readTimeoutNs, EmulatorClock& clock);
    // Moves reply bytes that are available at `now` into buffer; returns how many.
    std::uint32_t TakeReply(std::uint8_t* buffer, std::uint32_t count, std::int64_t now);
    // When the next queued reply byte becomes available; kNever if none is queued.
    std::int64_t NextReplyTime() const;
    void DiscardReplies() { replies_.clear(); }

    Eeprom& EepromWords() { return eeprom_; }
    const Eeprom& EepromWords() const { return eeprom_; }
    const RegisterFile& Registers() const { return regs_; }
    bool BracketOpen() const { return bracketOpen_; }
    CaptureReport Capture() const { return engine_.Report(); }
    PendingFaults& Faults() { return faults_; }
    std::int64_t Commands() const { return commands_; }
    std::int64_t StatusRequests() const { return statusRequests_; }
    std::int64_t BracketCommands() const { return bracketCommands_; }
    // A refused open while unplugged; enough of them bring the instrument back.
    void CountRefusedOpen();

    void Violation(const std::string& text);
    // Also hands every violation to `report` as it happens (null: record only).
    void ReportViolations(std::function<void(const std::string&)> report) { report_ = std::move(report); }
    const std::vector<std::string>& Violations() const { return violations_; }
    void ClearViolations() { violations_.clear(); }

  private:
    void Command(const std::uint8_t* frame, std::int64_t now, std::int64_t readTimeoutNs,
                 EmulatorClock& clock);
    void WriteRegister(int address, std::uint8_t value, std::int64_t now);
    void Reply(const std::uint8_t* bytes, std::uint32_t count);
    void StatusReply(std::int64_t now);
    void MemoryReply(std::int64_t now, EmulatorClock& clock);

    struct ReplyChunk {
        std::int64_t at;
        std::vector<std::uint8_t> bytes;
        std::size_t taken = 0;
    };

    std::uint32_t location_;
    bool instant_;
    std::shared_ptr<const Scenario> scenario_;
    bool present_ = true;
    bool open_ = false;
    RegisterFile regs_;
    bool bracketOpen_ = false;
    int externalOrder_ = 0;  // byte order kept for the external clock (the last internal one)
    CaptureEngine engine_;
    Eeprom eeprom_;
    std::deque<ReplyChunk> replies_;
    // Set while one command is being answered: when its reply becomes available, or dropped.
    std::int64_t replyAt_ = 0;
    bool dropReply_ = false;
    PendingFaults faults_;
    std::int64_t commands_ = 0;
    std::int64_t statusRequests_ = 0;
    std::int64_t bracketCommands_ = 0;
    std::int64_t refusedOpens_ = 0;
    std::vector<std::string> violations_;
    std::function<void(const std::string&)> report_;
};

}  // namespace emulator
