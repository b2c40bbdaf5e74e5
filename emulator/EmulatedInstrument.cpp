// SPDX-License-Identifier: GPL-3.0-or-later
// Command decoding and replies of one emulated instrument.
#include "EmulatedInstrument.h"

#include <algorithm>
#include <cstdio>

#include "ClockSetup.h"
#include "SampleStream.h"

namespace emulator {

namespace {
// Plays the device end of the link: each 10-byte frame is decoded, applied to the registers or the
// capture engine, and answered through a queue of timed reply chunks. The host drains that queue
// with TakeReply, which releases bytes only once their time has come. Protocol mistakes are
// recorded as violations, and most still get the normal reply. Injected faults are matched against
// running command counts and clear themselves when they fire, so each happens once.
constexpr std::int64_t kLateMarginNs = 1'000'000;  // a delayed reply arrives this long after the timeout

std::string Hex(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFFu);
    return buf;
}
}  // namespace

EmulatedInstrument::EmulatedInstrument(std::uint32_t location, bool instant,
                                       std::shared_ptr<const Scenario> scenario)
    : location_(location), instant_(instant), scenario_(std::move(scenario)), engine_(instant) {}

void EmulatedInstrument::Violation(const std::string& text) {
    violations_.push_back(text);
    if (report_) report_(text);
}

void EmulatedInstrument::SetOpen(bool open) {
    open_ = open;
    // A new handle starts with an empty receive buffer.
    if (open) DiscardReplies();
}

void EmulatedInstrument::Unplug() {
    present_ = false;
    open_ = false;
    DiscardReplies();
}

// Returns the device to its power-up state: registers, capture memory and remembered byte order
// are cleared. The command counters and the faults still pending carry on, so fault positions keep
// counting across a replug.
void EmulatedInstrument::Replug() {
    present_ = true;
    open_ = false;
    regs_.Clear();
    bracketOpen_ = false;
    externalOrder_ = 0;
    engine_.Reset();
    DiscardReplies();
    refusedOpens_ = 0;
}

void EmulatedInstrument::CountRefusedOpen() {
    ++refusedOpens_;
    if (faults_.replugAfterOpens > 0 && refusedOpens_ >= faults_.replugAfterOpens) {
        // Cleared before Replug so the fault fires once; Replug then resets the refused-open
        // count.
        faults_.replugAfterOpens = 0;
        Replug();
    }
}

void EmulatedInstrument::HostWrite(const std::uint8_t* data, std::uint32_t count, std::int64_t now,
                                   std::int64_t readTimeoutNs, EmulatorClock& clock) {
    // A write of the wrong size is not counted as a command and gets no reply.
    if (count != kFrameSize) {
        Violation("write of " + std::to_string(count) + " bytes is not one 10-byte command frame");
        return;
    }
    Command(data, now, readTimeoutNs, clock);
}

void EmulatedInstrument::Command(const std::uint8_t* frame, std::int64_t now, std::int64_t readTimeoutNs,
                                 EmulatorClock& clock) {
    // Counted before the faults are compared, so the first command is number 1 and a fault
    // position of 0 never matches.
    ++commands_;
    // The due time and the drop flag set here apply to every chunk this command queues.
    replyAt_ = now;
    dropReply_ = false;
    if (faults_.dropReplyAt == commands_) {
        faults_.dropReplyAt = 0;
        dropReply_ = true;
    }
    if (faults_.delayReplyAt == commands_) {
        faults_.delayReplyAt = 0;
        // A negative delay means just too late for the host: with a 500 ms read timeout the reply
        // is due after 501 ms.
        replyAt_ = now + (faults_.delayNs >= 0 ? faults_.delayNs : readTimeoutNs + kLateMarginNs);
    }
    const std::uint8_t op = frame[kFrameOpcode];
    const std::uint8_t a = frame[kFrameOperand1];
    const std::uint8_t b = frame[kFrameOperand2];
    switch (op) {
        case kOpBracket: {
            ++bracketCommands_;
            if (a == kBracketOpen) {
                bracketOpen_ = true;
            } else if (a == kBracketClose) {
                bracketOpen_ = false;
                const ClockSetup setup = ClockSetup::FromRegisters(regs_);
                // Closing the bracket remembers the byte order the registers now select. A later
                // external clock selects none and takes this one over.
                if (setup.order >= 0) externalOrder_ = setup.order;
            } else {
                Violation("bracket operand " + Hex(a) + " is neither open (0xFF) nor close (0x00)");
            }
            if (faults_.staleBracketAt == bracketCommands_) {
                faults_.staleBracketAt = 0;
                const std::vector<std::uint8_t> stale(
                    static_cast<std::size_t>(std::max(0, faults_.staleCount)), faults_.staleValue);
                // The stale bytes go into the queue ahead of the real echo, so the host reads them
                // first.
                if (!stale.empty()) Reply(stale.data(), static_cast<std::uint32_t>(stale.size()));
            }
            Reply(&op, 1);
            break;
        }
        case kOpWriteRegister:
            if (a >= kRegisterAddressCount) {
                Violation("register address " + std::to_string(a) + " is above 79");
            } else {
                // Only reported; the byte is still written and acknowledged.
                if (!bracketOpen_)
                    Violation("register byte " + std::to_string(a) + " written outside an open bracket");
                WriteRegister(a, b, now);
            }
            Reply(&op, 1);
            break;
        case kOpReadStatus:
            ++statusRequests_;
            StatusReply(now);
            break;
        case kOpReadMemory:
            MemoryReply(now, clock);
            break;
        case kOpStart: {
            const std::string problem = engine_.OnStart(now, regs_, scenario_, externalOrder_);
            if (!problem.empty()) Violation(problem);
            Reply(&op, 1);
            break;
        }
        case kOpArm:
            engine_.OnArm(now, regs_);
            Reply(&op, 1);
            break;
        default:
            // An unknown opcode gets no reply at all, so the host runs into its read timeout.
            Violation("unknown opcode " + Hex(op));
            break;
    }
    // Checked after the command has taken effect. Unplug empties the queue, so the reply to this
    // very command is lost too.
    if (faults_.unplugAfter == commands_) {
        faults_.unplugAfter = 0;
        Unplug();
    }
}

// Compares the run and force bits before and after the write, so rewriting the same value does not
// disturb a capture. A run bit change starts or stops the capture, while a force bit acts only
// when it goes from 0 to 1.
void EmulatedInstrument::WriteRegister(int address, std::uint8_t value, std::int64_t now) {
    const bool run = regs_.RunBit();
    const bool forceA = regs_.ForceBit(0);
    const bool forceB = regs_.ForceBit(1);
    regs_.WriteByte(address, value);
    if (regs_.RunBit() != run) {
        const std::string problem = engine_.OnRunBit(now, regs_, scenario_, externalOrder_);
        if (!problem.empty()) Violation(problem);
    }
    if ((regs_.ForceBit(0) && !forceA) || (regs_.ForceBit(1) && !forceB)) engine_.OnForceWrite(now, regs_);
}

void EmulatedInstrument::Reply(const std::uint8_t* bytes, std::uint32_t count) {
    if (dropReply_ || count == 0) return;
    replies_.push_back(ReplyChunk{replyAt_, std::vector<std::uint8_t>(bytes, bytes + count)});
}

// The levels shown are those at this moment, through the thresholds now in the registers, not
// samples of the capture. With a running clock the poll also moves an open trigger search forward.
void EmulatedInstrument::StatusReply(std::int64_t now) {
    const ClockSetup setup = ClockSetup::FromRegisters(regs_);
    const InputThresholds thr =
        InputThresholds::FromCodes(regs_.ThresholdCode(0), regs_.ThresholdCode(1), *scenario_);
    // Under an external clock there is no sample period, and a step of 0 tells the scenario so.
    const std::uint64_t live = thr.Apply(scenario_->Levels(now, setup.external ? 0 : setup.periodNs));
    const bool done = engine_.Complete(now);
    std::uint8_t reply[kStatusReplySize];
    reply[0] = kOpReadStatus;
    for (std::uint32_t i = 0; i < kStatusLevelBytes; ++i)
        reply[1 + i] = static_cast<std::uint8_t>(live >> (8 * i));
    reply[kStatusReplySize - 1] = done ? kStatusDone : kStatusBusy;
    std::uint32_t n = kStatusReplySize;
    if (faults_.cutStatusAt == statusRequests_) {
        faults_.cutStatusAt = 0;
        // A cut to 0 bytes queues nothing, as Reply ignores empty replies.
        n = std::min(n, faults_.cutStatusBytes);
    }
    Reply(reply, n);
}

// Sends the last completed capture, even when the current one is unfinished and a violation has
// been noted.
void EmulatedInstrument::MemoryReply(std::int64_t now, EmulatorClock& clock) {
    if (engine_.Complete(now)) {
        // A virtual clock catches up with the capture it just delivered.
        if (instant_) clock.Reach(engine_.Report().completionTime);
    } else {
        Violation("memory read before a capture completed");
    }
    const MemoryWords& mem = engine_.Memory();
    const bool lowerFirst = engine_.MemoryOrder() == 1;
    std::vector<std::uint8_t> bytes(kMemoryBytes);
    for (int blk = 0; blk < kMemoryPairs; ++blk) {
        const std::uint64_t lower = mem[2 * blk];
        const std::uint64_t upper = mem[2 * blk + 1];
        // Each block interleaves two words, low bytes first. Low bytes of 0x1234 in the lower word
        // and 0xABCD in the upper give 34 CD 12 AB with order 1, and CD 34 AB 12 with order 0.
        const std::uint64_t even = lowerFirst ? lower : upper;
        const std::uint64_t odd = lowerFirst ? upper : lower;
        std::uint8_t* d = &bytes[static_cast<std::size_t>(blk) * kBlockSize];
        for (int k = 0; k < kWordBytes; ++k) {
            d[2 * k] = static_cast<std::uint8_t>(even >> (8 * k));
            d[2 * k + 1] = static_cast<std::uint8_t>(odd >> (8 * k));
        }
    }
    // Tested only here so that a dropped reply still completes the capture and moves a virtual
    // clock.
    if (dropReply_) return;
    replies_.push_back(ReplyChunk{replyAt_, std::move(bytes)});
}

std::uint32_t EmulatedInstrument::TakeReply(std::uint8_t* buffer, std::uint32_t count, std::int64_t now) {
    std::uint32_t got = 0;
    // Chunks leave strictly in order: a delayed one at the front holds back later ones even if
    // those are already due. One call may join several chunks or take part of one, with taken
    // marking where the next call resumes.
    while (got < count && !replies_.empty() && replies_.front().at <= now) {
        ReplyChunk& c = replies_.front();
        const std::size_t n = std::min<std::size_t>(count - got, c.bytes.size() - c.taken);
        std::copy_n(c.bytes.begin() + static_cast<std::ptrdiff_t>(c.taken), n, buffer + got);
        c.taken += n;
        got += static_cast<std::uint32_t>(n);
        if (c.taken == c.bytes.size()) replies_.pop_front();
    }
    return got;
}

std::int64_t EmulatedInstrument::NextReplyTime() const {
    // The time may already have passed if the front chunk is due but not yet read.
    return replies_.empty() ? kNever : replies_.front().at;
}

}  // namespace emulator
