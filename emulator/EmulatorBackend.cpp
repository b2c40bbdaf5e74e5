// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator's USB backend operations and its test API.
#include "EmulatorBackend.h"

#include <algorithm>
#include <cstdio>

namespace emulator {

using probelink::UsbHandle;
using probelink::UsbStatus;

namespace {
// Puts a set of in-process instruments behind the USB calls, with a test API for faults and
// inspection beside them. A handle leads through handles_ to an instrument index; Write hands
// frames and the current clock time to that instrument, and Read collects its queued replies as
// the clock reaches them. The host and test operations lock mutex_ themselves, while At, Find,
// FindLive, ReadTimeoutNs and UnplugLocked expect the caller to hold it, since a std::mutex cannot
// be locked twice by one thread. Unplugging leaves handles in the map but marks them dead until
// they are closed.
constexpr std::int64_t kNsPerMs = 1'000'000;
}  // namespace

EmulatorBackend::EmulatorBackend(const EmulatorOptions& options, std::shared_ptr<EmulatorClock> clock)
    : clock_(std::move(clock)), readTimeoutOverrideMs_(options.readTimeoutMs) {
    // A clock passed in wins over the instant option, which is still handed to each instrument
    // below.
    if (!clock_) {
        if (options.instant)
            clock_ = std::make_shared<VirtualClock>();
        else
            clock_ = std::make_shared<SteadyEmulatorClock>();
    }
    scenario_ = MakeScenario(options.scenario);
    // Create rejects unknown names while parsing, so this fallback serves options filled in
    // directly by a caller.
    if (!scenario_) scenario_ = MakeScenario(ScenarioNames().front());
    // At least one instrument always exists, which front() below relies on: 0 becomes 1 and 40
    // becomes 16.
    const int n = std::clamp(options.instruments, 1, EmulatorOptions::kMaxInstruments);
    for (int i = 0; i < n; ++i) {
        auto inst = std::make_unique<EmulatedInstrument>(kFirstLocation + static_cast<std::uint32_t>(i),
                                                         options.instant, scenario_);
        if (options.calibrated) inst->EepromWords().WriteIdealCalibration();
        instruments_.push_back(std::move(inst));
    }
    // Faults from the options go to the first instrument alone. No command has been counted yet,
    // so the numbers are stored without the offset that InjectFaults adds.
    PendingFaults& f = instruments_.front()->Faults();
    f.dropReplyAt = options.dropAck;
    f.cutStatusAt = options.cutStatus;
    f.staleBracketAt = options.staleBracket;
    f.delayReplyAt = options.delayReply;
    f.unplugAfter = options.unplugAfter;
    f.replugAfterOpens = options.replugAfter;
}

// Returns null before building anything if the string does not parse. A null clock is passed on,
// leaving the choice to the constructor.
std::unique_ptr<EmulatorBackend> EmulatorBackend::Create(const std::string& options, std::string* error,
                                                         std::shared_ptr<EmulatorClock> clock) {
    EmulatorOptions o;
    if (!EmulatorOptions::Parse(options, &o, error)) return nullptr;
    return std::make_unique<EmulatorBackend>(o, std::move(clock));
}

// at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned value
// and throws too.
EmulatedInstrument& EmulatorBackend::At(int instrument) {
    return *instruments_.at(static_cast<std::size_t>(instrument));
}
const EmulatedInstrument& EmulatorBackend::At(int instrument) const {
    return *instruments_.at(static_cast<std::size_t>(instrument));
}

// The pointer goes to a map node, so it survives opening and closing other handles but not the
// closing of this one.
EmulatorBackend::OpenHandle* EmulatorBackend::Find(UsbHandle handle) {
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : &it->second;
}

// *found is written even on failure: null for an unknown handle, the dead entry for an unplugged
// one.
UsbStatus EmulatorBackend::FindLive(UsbHandle handle, OpenHandle** found) {
    *found = Find(handle);
    if (!*found) return UsbStatus::InvalidHandle;
    if (!(*found)->live) return UsbStatus::IoError;
    return UsbStatus::Ok;
}

std::int64_t EmulatorBackend::ReadTimeoutNs(const OpenHandle& h) const {
    // Zero is a real override, meaning do not wait; only a negative value falls back to the host's
    // timeout.
    if (readTimeoutOverrideMs_ >= 0) return readTimeoutOverrideMs_ * kNsPerMs;
    return h.readTimeoutNs;
}

UsbStatus EmulatorBackend::ListLocations(std::uint32_t* locations, int capacity, int* count) {
    std::lock_guard lock(mutex_);
    // A null array is accepted with capacity 0, so a caller can ask for the count alone.
    if (!count || (capacity > 0 && !locations)) return UsbStatus::InvalidParameter;
    int n = 0;
    for (const auto& inst : instruments_) {
        if (!inst->Present()) continue;
        // Counting goes on past the capacity: with three instruments present and room for two, two
        // locations are written and *count is 3.
        if (n < capacity) locations[n] = inst->Location();
        ++n;
    }
    *count = n;
    return UsbStatus::Ok;
}

UsbStatus EmulatorBackend::OpenByLocation(std::uint32_t location, UsbHandle* handle) {
    std::lock_guard lock(mutex_);
    if (!handle) return UsbStatus::InvalidParameter;
    for (std::size_t i = 0; i < instruments_.size(); ++i) {
        EmulatedInstrument& inst = *instruments_[i];
        if (inst.Location() != location) continue;
        if (!inst.Present()) {
            // The open is refused even if this very refusal brings the instrument back, so the
            // next call is the earliest that can succeed.
            inst.CountRefusedOpen();
            return UsbStatus::DeviceNotFound;
        }
        if (inst.IsOpen()) {
            inst.Violation("open of an instrument that is already open");
            return UsbStatus::DeviceNotOpened;
        }
        inst.SetOpen(true);
        // Handle numbers only go up, so a number kept from an earlier session never reaches a
        // newer one.
        const UsbHandle h = nextHandle_++;
        // The read timeout starts at 0: until SetTimeouts is called, and without an override, Read
        // returns just what is already available.
        handles_[h] = OpenHandle{static_cast<int>(i), 0, true};
        *handle = h;
        return UsbStatus::Ok;
    }
    return UsbStatus::DeviceNotFound;
}

UsbStatus EmulatorBackend::SetTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t) {
    std::lock_guard lock(mutex_);
    OpenHandle* h = nullptr;
    if (const UsbStatus status = FindLive(handle, &h); status != UsbStatus::Ok) return status;
    // Widening to 64 bits before multiplying keeps large timeouts from wrapping. The write timeout
    // is ignored, as Write does not wait for one.
    h->readTimeoutNs = static_cast<std::int64_t>(readMs) * kNsPerMs;
    return UsbStatus::Ok;
}

// Alternates between taking available bytes and sleeping until more are due. It ends with Ok when
// count bytes have arrived or the deadline has passed, and with IoError if the handle dies during
// a real wait.
UsbStatus EmulatorBackend::Read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t count,
                                std::uint32_t* received) {
    std::unique_lock lock(mutex_);
    if (!received || (count > 0 && !buffer)) return UsbStatus::InvalidParameter;
    *received = 0;
    OpenHandle* h = nullptr;
    if (const UsbStatus status = FindLive(handle, &h); status != UsbStatus::Ok) return status;
    // The index is copied because h may dangle once the lock has been released below.
    const int index = h->instrument;
    // The deadline is fixed once, so replies that trickle in do not extend it.
    const std::int64_t deadline = clock_->Now() + ReadTimeoutNs(*h);
    std::uint32_t got = 0;
    for (;;) {
        // New bytes are appended after those already taken, and *received is updated before each
        // wait, so it is right on every return path from here on. A count of 0 finishes on the
        // first pass.
        got += At(index).TakeReply(buffer + got, count - got, clock_->Now());
        *received = got;
        if (got == count) return UsbStatus::Ok;
        const std::int64_t now = clock_->Now();
        if (now >= deadline) return UsbStatus::Ok;  // a timeout is not an error: fewer bytes arrived
        // With a 100 ms timeout and a reply due after 30 ms, the first sleep ends at 30 ms; a
        // reply due after 150 ms is cut off at 100 ms.
        const std::int64_t wake = std::min(deadline, At(index).NextReplyTime());
        // A virtual sleep is only a jump in time, so the lock can stay held. A real sleep must
        // release it, or no other thread could write, unplug or close meanwhile.
        if (clock_->IsVirtual()) {
            clock_->SleepUntil(wake);
        } else {
            lock.unlock();
            clock_->SleepUntil(wake);
            lock.lock();
            // Close may have erased the entry during the sleep, so the old pointer must not be
            // used before this fresh lookup.
            h = Find(handle);
            if (!h || !h->live) return UsbStatus::IoError;
        }
    }
}

UsbStatus EmulatorBackend::Write(UsbHandle handle, const std::uint8_t* data, std::uint32_t count,
                                 std::uint32_t* written) {
    std::lock_guard lock(mutex_);
    if (!written || (count > 0 && !data)) return UsbStatus::InvalidParameter;
    *written = 0;
    OpenHandle* h = nullptr;
    if (const UsbStatus status = FindLive(handle, &h); status != UsbStatus::Ok) return status;
    const int index = h->instrument;
    EmulatedInstrument& inst = At(index);
    // The effective timeout, override included, is passed on because a reply delayed without an
    // explicit time must land just past it.
    inst.HostWrite(data, count, clock_->Now(), ReadTimeoutNs(*h), *clock_);
    *written = count;
    // The write still reports success with all its bytes; the now dead handle makes the next call
    // fail with IoError.
    if (!inst.Present()) UnplugLocked(index);  // pulled out by a scheduled fault
    return UsbStatus::Ok;
}

UsbStatus EmulatorBackend::Close(UsbHandle handle) {
    std::lock_guard lock(mutex_);
    auto it = handles_.find(handle);
    if (it == handles_.end()) return UsbStatus::InvalidHandle;
    // A dead handle must not touch the instrument, which may have been plugged in again and opened
    // through a newer handle.
    if (it->second.live) At(it->second.instrument).SetOpen(false);
    handles_.erase(it);
    return UsbStatus::Ok;
}

UsbStatus EmulatorBackend::ReadEE(UsbHandle handle, std::uint32_t word, std::uint16_t* value) {
    std::lock_guard lock(mutex_);
    OpenHandle* h = nullptr;
    if (const UsbStatus status = FindLive(handle, &h); status != UsbStatus::Ok) return status;
    return At(h->instrument).EepromWords().Read(word, value) ? UsbStatus::Ok : UsbStatus::EepromFailed;
}

UsbStatus EmulatorBackend::WriteEE(UsbHandle handle, std::uint32_t word, std::uint16_t value) {
    std::lock_guard lock(mutex_);
    OpenHandle* h = nullptr;
    if (const UsbStatus status = FindLive(handle, &h); status != UsbStatus::Ok) return status;
    return At(h->instrument).EepromWords().Write(word, value) ? UsbStatus::Ok : UsbStatus::EepromFailed;
}

UsbStatus EmulatorBackend::EraseEE(UsbHandle handle) {
    std::lock_guard lock(mutex_);
    OpenHandle* h = nullptr;
    if (const UsbStatus status = FindLive(handle, &h); status != UsbStatus::Ok) return status;
    At(h->instrument).EepromWords().Erase();
    return UsbStatus::Ok;
}

bool EmulatorBackend::SetScenario(const std::string& name) {
    // The lookup comes before any change, so an unknown name leaves the current scenario in place.
    std::shared_ptr<const Scenario> s = MakeScenario(name);
    if (!s) return false;
    std::lock_guard lock(mutex_);
    scenario_ = s;
    // All instruments, unplugged ones included, share the one const object.
    for (auto& inst : instruments_) inst->SetScenario(s);
    return true;
}

std::string EmulatorBackend::ScenarioName() const {
    std::lock_guard lock(mutex_);
    return scenario_->Name();
}

int EmulatorBackend::InstrumentCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(instruments_.size());
}

std::uint32_t EmulatorBackend::Location(int instrument) const {
    std::lock_guard lock(mutex_);
    return At(instrument).Location();
}

// Needs mutex_ held; Write and Unplug both call it. Handles marked dead here stay dead after a
// replug, so the host has to open again.
void EmulatorBackend::UnplugLocked(int instrument) {
    At(instrument).Unplug();
    for (auto& [handle, h] : handles_) {
        if (h.instrument == instrument) h.live = false;
    }
}

void EmulatorBackend::Unplug(int instrument) {
    std::lock_guard lock(mutex_);
    UnplugLocked(instrument);
}

void EmulatorBackend::Replug(int instrument) {
    std::lock_guard lock(mutex_);
    // Skipped for an instrument that is still plugged in, which would otherwise be reset to its
    // power-up state.
    if (!At(instrument).Present()) At(instrument).Replug();
}

bool EmulatorBackend::Plugged(int instrument) const {
    std::lock_guard lock(mutex_);
    return At(instrument).Present();
}

void EmulatorBackend::ReplugAfterOpens(int refusedOpens, int instrument) {
    std::lock_guard lock(mutex_);
    // At least 1, because 0 would mean that no replug is pending.
    At(instrument).Faults().replugAfterOpens = std::max(1, refusedOpens);
}

void EmulatorBackend::DropNextReply(int instrument) {
    std::lock_guard lock(mutex_);
    EmulatedInstrument& inst = At(instrument);
    // Fault numbers are absolute and start at 1: after five commands this stores 6, the next one.
    inst.Faults().dropReplyAt = inst.Commands() + 1;
}

void EmulatorBackend::CutNextStatus(int instrument, std::uint32_t bytes) {
    std::lock_guard lock(mutex_);
    EmulatedInstrument& inst = At(instrument);
    inst.Faults().cutStatusAt = inst.StatusRequests() + 1;
    inst.Faults().cutStatusBytes = bytes;
}

void EmulatorBackend::StaleBeforeNextBracket(int instrument, int count, std::uint8_t value) {
    std::lock_guard lock(mutex_);
    EmulatedInstrument& inst = At(instrument);
    // Counts bracket commands only, so other commands in between do not use up the fault.
    inst.Faults().staleBracketAt = inst.BracketCommands() + 1;
    inst.Faults().staleCount = count;
    inst.Faults().staleValue = value;
}

void EmulatorBackend::DelayNextReply(int instrument, std::int64_t delayMs) {
    std::lock_guard lock(mutex_);
    EmulatedInstrument& inst = At(instrument);
    inst.Faults().delayReplyAt = inst.Commands() + 1;
    // Any negative delay becomes the -1 marker; 20 ms becomes 20'000'000 ns.
    inst.Faults().delayNs = delayMs < 0 ? -1 : delayMs * kNsPerMs;
}

bool EmulatorBackend::InjectFaults(const std::string& options, std::string* error, int instrument) {
    EmulatorOptions o;
    // A malformed string returns here, before any fault is armed.
    if (!EmulatorOptions::Parse(options, &o, error)) return false;
    std::lock_guard lock(mutex_);
    EmulatedInstrument& inst = At(instrument);
    PendingFaults& f = inst.Faults();
    // An option left out is 0 and keeps a fault armed earlier. With ten commands done, dropack=3
    // stores 13.
    if (o.dropAck) f.dropReplyAt = inst.Commands() + o.dropAck;
    if (o.cutStatus) {
        f.cutStatusAt = inst.StatusRequests() + o.cutStatus;
        // Restores the default length, since an earlier CutNextStatus may have left another; the
        // stale and delay settings below are reset for the same reason.
        f.cutStatusBytes = PendingFaults{}.cutStatusBytes;
    }
    if (o.staleBracket) {
        f.staleBracketAt = inst.BracketCommands() + o.staleBracket;
        f.staleCount = PendingFaults{}.staleCount;
        f.staleValue = PendingFaults{}.staleValue;
    }
    if (o.delayReply) {
        f.delayReplyAt = inst.Commands() + o.delayReply;
        f.delayNs = PendingFaults{}.delayNs;
    }
    if (o.unplugAfter) f.unplugAfter = inst.Commands() + o.unplugAfter;
    if (o.replugAfter) f.replugAfterOpens = o.replugAfter;
    return true;
}

void EmulatorBackend::SetReadTimeoutOverride(std::int64_t ms) {
    std::lock_guard lock(mutex_);
    // A Read already waiting keeps its deadline; the new value counts from the next call.
    readTimeoutOverrideMs_ = ms;
}

RegisterFile::Values EmulatorBackend::Registers(int instrument) const {
    std::lock_guard lock(mutex_);
    return At(instrument).Registers().All();
}

bool EmulatorBackend::BracketOpen(int instrument) const {
    std::lock_guard lock(mutex_);
    return At(instrument).BracketOpen();
}

CaptureReport EmulatorBackend::LastCapture(int instrument) const {
    std::lock_guard lock(mutex_);
    return At(instrument).Capture();
}

std::uint16_t EmulatorBackend::EepromWord(int instrument, std::uint32_t word) const {
    std::lock_guard lock(mutex_);
    std::uint16_t v = 0;
    At(instrument).EepromWords().Read(word, &v);
    return v;
}

void EmulatorBackend::SetEepromWord(int instrument, std::uint32_t word, std::uint16_t value) {
    std::lock_guard lock(mutex_);
    At(instrument).EepromWords().Write(word, value);
}

std::int64_t EmulatorBackend::CommandCount(int instrument) const {
    std::lock_guard lock(mutex_);
    return At(instrument).Commands();
}

std::vector<std::string> EmulatorBackend::Violations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> all;
    for (std::size_t i = 0; i < instruments_.size(); ++i) {
        // The list is grouped by instrument, so its order is not the order in time across
        // instruments.
        for (const std::string& v : instruments_[i]->Violations()) {
            all.push_back("instrument " + std::to_string(i) + ": " + v);
        }
    }
    return all;
}

void EmulatorBackend::ReportViolationsOnStderr() {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < instruments_.size(); ++i) {
        // The index is captured by value because the callback outlives the loop. It can run with
        // mutex_ held, as from OpenByLocation, so it must not call back into this backend.
        instruments_[i]->ReportViolations([i](const std::string& text) {
            std::fprintf(stderr, "ProbeLink emulator: protocol violation: instrument %zu: %s\n", i,
                         text.c_str());
        });
    }
}

void EmulatorBackend::ClearViolations() {
    std::lock_guard lock(mutex_);
    // Only the records are emptied; callbacks set by ReportViolationsOnStderr stay installed.
    for (auto& inst : instruments_) inst->ClearViolations();
}

}  // namespace emulator
