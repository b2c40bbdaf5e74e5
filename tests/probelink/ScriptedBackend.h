// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted USB backend for tests: a queue of replies, a responder that can answer each
// write, and a record of every call and every byte written. Reads return at once: a reply
// that is missing or too short comes back short without waiting for a timeout.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Backend.h"
#include "UsbBackend.h"

namespace probelink::testing {

using Bytes = std::vector<std::uint8_t>;

// Everything the test sets up and everything the library did, shared between the test and
// the backend the library owns.
struct Script {
    // ---- set up by the test
    std::vector<std::uint32_t> locations;  // what a listing reports
    int listFailures = 0;                  // this many listings fail first (-1: all)
    std::set<std::uint32_t> unopenable;    // opens of these locations fail
    bool failAllOpens = false;
    // Replies in order; one read never crosses from one reply into the next, so a short
    // reply is a short read.
    std::deque<Bytes> replies;
    // Called with every written frame; a non-empty result is queued as the next reply.
    std::function<Bytes(const Bytes&)> responder;
    std::map<std::uint32_t, std::uint16_t> eeprom;  // words not present read as 0xFFFF
    bool eepromFails = false;

    // ---- recorded
    std::vector<std::string> calls;  // "list", "open 1", "timeouts 10000 0", "write", "read 7", "close", ...
    std::vector<Bytes> writes;       // every write, as handed in
    int listCalls = 0;
    int opens = 0;
    int closes = 0;
    int openHandles = 0;  // opened minus closed

    void QueueReply(Bytes bytes) { replies.push_back(std::move(bytes)); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

class ScriptedBackend : public UsbBackend {
  public:
    explicit ScriptedBackend(std::shared_ptr<Script> script) : s_(std::move(script)) {}

    UsbStatus ListLocations(std::uint32_t* locations, int capacity, int* count) override {
        s_->calls.push_back("list");
        ++s_->listCalls;
        if (s_->listFailures < 0 || s_->listCalls <= s_->listFailures) return UsbStatus::IoError;
        const int n = static_cast<int>(s_->locations.size());
        for (int i = 0; i < n && i < capacity; ++i) locations[i] = s_->locations[i];
        *count = n;
        return UsbStatus::Ok;
    }
    UsbStatus OpenByLocation(std::uint32_t location, UsbHandle* handle) override {
        s_->calls.push_back("open " + std::to_string(location));
        if (s_->failAllOpens || s_->unopenable.count(location)) return UsbStatus::DeviceNotOpened;
        ++s_->opens;
        ++s_->openHandles;
        *handle = kHandle;
        return UsbStatus::Ok;
    }
    UsbStatus SetTimeouts(UsbHandle, std::uint32_t readMs, std::uint32_t writeMs) override {
        s_->calls.push_back("timeouts " + std::to_string(readMs) + " " + std::to_string(writeMs));
        return UsbStatus::Ok;
    }
    UsbStatus Read(UsbHandle, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* received) override {
        s_->calls.push_back("read " + std::to_string(count));
        *received = 0;
        if (s_->replies.empty()) return UsbStatus::Ok;
        Bytes& front = s_->replies.front();
        const std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(front.size()));
        std::copy(front.begin(), front.begin() + n, buffer);
        front.erase(front.begin(), front.begin() + n);
        if (front.empty()) s_->replies.pop_front();
        *received = n;
        return UsbStatus::Ok;
    }
    UsbStatus Write(UsbHandle, const std::uint8_t* data, std::uint32_t count,
                    std::uint32_t* written) override {
        s_->calls.push_back("write");
        Bytes frame(data, data + count);
        s_->writes.push_back(frame);
        *written = count;
        if (s_->responder) {
            Bytes reply = s_->responder(frame);
            if (!reply.empty()) s_->replies.push_back(std::move(reply));
        }
        return UsbStatus::Ok;
    }
    UsbStatus Close(UsbHandle) override {
        s_->calls.push_back("close");
        ++s_->closes;
        --s_->openHandles;
        return UsbStatus::Ok;
    }
    UsbStatus ReadEE(UsbHandle, std::uint32_t word, std::uint16_t* value) override {
        s_->calls.push_back("ee-read " + std::to_string(word));
        if (s_->eepromFails) return UsbStatus::EepromFailed;
        auto it = s_->eeprom.find(word);
        *value = it == s_->eeprom.end() ? kErased : it->second;
        return UsbStatus::Ok;
    }
    UsbStatus WriteEE(UsbHandle, std::uint32_t word, std::uint16_t value) override {
        s_->calls.push_back("ee-write " + std::to_string(word));
        if (s_->eepromFails) return UsbStatus::EepromFailed;
        s_->eeprom[word] = value;
        return UsbStatus::Ok;
    }
    UsbStatus EraseEE(UsbHandle) override {
        s_->calls.push_back("ee-erase");
        if (s_->eepromFails) return UsbStatus::EepromFailed;
        s_->eeprom.clear();
        return UsbStatus::Ok;
    }

    static constexpr UsbHandle kHandle = 1;
    static constexpr std::uint16_t kErased = 0xFFFF;

  private:
    std::shared_ptr<Script> s_;
};

// A responder that acknowledges every command that has a one-byte echo (bracket, register
// write, start, arm); status and memory replies are left to the test.
inline Bytes EchoAcknowledge(const Bytes& frame) {
    if (frame.size() != 10) return {};
    switch (frame[0]) {
        case 0xEE:
        case 0xAA:
        case 0xDD:
        case 0xF0:
            return {frame[0]};
        default:
            return {};
    }
}

// Installs a fresh scripted backend as ProbeLink's active backend and returns its script.
inline std::shared_ptr<Script> InstallScriptedBackend(std::vector<std::uint32_t> locations = {1}) {
    auto script = std::make_shared<Script>();
    script->locations = std::move(locations);
    InstallBackend(std::make_unique<ScriptedBackend>(script));
    return script;
}

// One command frame as the library sends it.
inline Bytes Frame(std::uint8_t opcode, std::uint8_t operand1 = 0, std::uint8_t operand2 = 0) {
    Bytes f(10, 0);
    f[0] = opcode;
    f[1] = operand1;
    f[2] = operand2;
    return f;
}

// The (address, value) register byte writes among the recorded frames, in order.
inline std::vector<std::pair<int, int>> RegisterWrites(const std::vector<Bytes>& writes) {
    std::vector<std::pair<int, int>> out;
    for (const Bytes& w : writes) {
        if (w.size() == 10 && w[0] == 0xAA) out.emplace_back(w[1], w[2]);
    }
    return out;
}

}  // namespace probelink::testing
