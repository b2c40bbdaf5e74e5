// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal host for the emulator tests: speaks the command protocol through the UsbBackend
// interface without ProbeLink, so that the instrument side can be checked byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "EmulatorBackend.h"
#include "InstrumentProtocol.h"

namespace emutest {

using emulator::EmulatorBackend;
using probelink::UsbHandle;
using probelink::UsbStatus;

// Plays the host side of the command protocol: fixed-size frames go out, and one-byte echoes,
// status replies or the memory dump come back. Acked() joins a frame with its echo, and the
// bracket and register writers build on it; these lower methods need Open() first. Configure, Arm,
// PollDone and Collect open the instrument themselves and close it when they finish. A capture
// runs Arm, then PollDone until it returns true, then Collect, with the bracket left open from Arm
// to Collect. The static helpers only compute register values.
inline constexpr std::uint32_t kReadTimeoutMs = 10000;

class EmulatorHost {
  public:
    // Keeps a reference, so the backend must outlive the host, whose destructor still calls it.
    // Nothing is opened here.
    explicit EmulatorHost(EmulatorBackend& emu, int instrument = 0) : emu_(emu), instrument_(instrument) {}
    ~EmulatorHost() { Close(); }

    // A non-zero handle counts as open and returns true without asking the backend, so a test that
    // wants a real new open must call Close() first.
    bool Open() {
        if (handle_) return true;
        if (emu_.OpenByLocation(emu_.Location(instrument_), &handle_) != UsbStatus::Ok) return false;
        emu_.SetTimeouts(handle_, kReadTimeoutMs, 0);
        return true;
    }
    void Close() {
        if (handle_) emu_.Close(handle_);
        handle_ = 0;
    }

    // Reads no reply, so the caller can examine or abandon it. Unset frame bytes are zero. A
    // failed ASSERT leaves only this method, and the caller carries on.
    void Frame(std::uint8_t op, std::uint8_t a = 0, std::uint8_t b = 0) {
        std::uint8_t f[emulator::kFrameSize] = {op, a, b};
        std::uint32_t written = 0;
        ASSERT_EQ(emu_.Write(handle_, f, sizeof f, &written), UsbStatus::Ok);
    }
    std::vector<std::uint8_t> ReadBytes(std::uint32_t n) {
        std::vector<std::uint8_t> buf(n);
        std::uint32_t got = 0;
        // The read status is dropped; a timeout or error shows only as a shorter vector, down to
        // an empty one.
        emu_.Read(handle_, buf.data(), n, &got);
        buf.resize(got);
        return buf;
    }
    // One command and its one-byte acknowledge; true when the echo is right.
    bool Acked(std::uint8_t op, std::uint8_t a = 0, std::uint8_t b = 0) {
        Frame(op, a, b);
        const auto r = ReadBytes(1);
        return r.size() == 1 && r[0] == op;
    }
    bool Bracket(bool open) {
        return Acked(emulator::kOpBracket, open ? emulator::kBracketOpen : emulator::kBracketClose);
    }
    bool WriteByte(int address, std::uint8_t v) {
        return Acked(emulator::kOpWriteRegister, static_cast<std::uint8_t>(address), v);
    }
    bool WriteRegister(int reg, std::uint64_t value) {
        bool ok = true;
        for (int b = 0; b < emulator::kRegisterBytes; ++b) {
            // The write stands left of "&& ok", so the remaining bytes are still sent after one
            // has failed.
            ok = WriteByte(reg * emulator::kRegisterBytes + b, static_cast<std::uint8_t>(value >> (8 * b))) &&
                 ok;
        }
        return ok;
    }
    // Writes registers inside a bracket, as a configuration step does.
    void Configure(const std::vector<std::pair<int, std::uint64_t>>& regs) {
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Bracket(true));
        for (const auto& [r, v] : regs) ASSERT_TRUE(WriteRegister(r, v));
        ASSERT_TRUE(Bracket(false));
        Close();
    }

    struct Status {
        std::uint64_t levels = 0;
        bool done = false;
        std::size_t size = 0;
    };
    Status ReadStatus() {
        Frame(emulator::kOpReadStatus);
        const auto r = ReadBytes(emulator::kStatusReplySize);
        Status s;
        s.size = r.size();
        // Byte 0 is the echo, bytes 1 to 5 are the levels with the low byte first, and a zero in
        // byte 6 means done. A short reply leaves levels at 0 and done false, and only its size
        // tells.
        if (r.size() == emulator::kStatusReplySize) {
            EXPECT_EQ(r[0], emulator::kOpReadStatus);
            for (int i = 0; i < 5; ++i) s.levels |= std::uint64_t{r[1 + i]} << (8 * i);
            s.done = r[6] == 0;
        }
        return s;
    }
    // The memory dump unpacked with the given interleave order.
    std::array<std::uint64_t, 2048> ReadMemory(int order) {
        Frame(emulator::kOpReadMemory);
        const auto r = ReadBytes(emulator::kMemoryBytes);
        std::array<std::uint64_t, 2048> w{};
        EXPECT_EQ(r.size(), emulator::kMemoryBytes);
        if (r.size() != emulator::kMemoryBytes) return w;
        // Each ten-byte block holds two 40-bit words with alternating bytes: even offsets form e,
        // odd offsets form o. Order 1 puts e first, otherwise o comes first. Block 3 starts at
        // byte 30 and fills words 6 and 7.
        for (int b = 0; b < 1024; ++b) {
            std::uint64_t e = 0, o = 0;
            for (int k = 0; k < 5; ++k) {
                e |= std::uint64_t{r[b * 10 + 2 * k]} << (8 * k);
                o |= std::uint64_t{r[b * 10 + 2 * k + 1]} << (8 * k);
            }
            w[2 * b] = order == 1 ? e : o;
            w[2 * b + 1] = order == 1 ? o : e;
        }
        return w;
    }

    // Register 7 and 15 values for a rate as the library programs them.
    static std::uint64_t RateRegister7(int rate, bool compress, bool external, int codeA = 100,
                                       int codeB = 100) {
        // Rate 10 gives selectors 11 and 10, or 10 and 10 when compressed. For an external clock,
        // rate is the source number, so source 1 gives 20 and 20.
        int s1 = 0, s2 = 0;
        if (external)
            s1 = s2 = rate + 19;
        else if (compress)
            s1 = s2 = rate;
        else if (rate == 0)
            s1 = s2 = 0;
        else if (rate == 1)
            s1 = 1, s2 = 0;
        else
            s1 = rate + 1, s2 = rate;
        return std::uint64_t(codeA) | (std::uint64_t(codeB) << 8) | (std::uint64_t(s1) << 16) |
               (std::uint64_t(s2) << 24);
    }
    static int ClockMode(int rate, bool compress, bool external) {
        // External is tested before compress, as in RateRegister7, so the two values fit together
        // when both flags are set.
        if (external) return 2;
        if (compress) return 0;
        return rate == 0 ? 1 : 2;
    }
    static int Order(int rate, bool compress) { return (compress || rate == 0) ? 1 : 0; }

    // Arms as the library does: forced (force bit of unit A) or waiting for the trigger.
    // The bytes written directly carry the rest of their register byte unchanged.
    void Arm(bool forced, bool runAfterArm) {
        // Read before the first write: shift 8 picks byte 1 of register 15, shift 32 picks byte 4
        // of registers 2 and 10.
        const auto regs = emu_.Registers(instrument_);
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Bracket(true));
        const std::uint8_t runByte = static_cast<std::uint8_t>((regs[15] >> 8) & 0xFF);
        const std::uint8_t forceByte = static_cast<std::uint8_t>((regs[2] >> 32) & 0xFF);
        const std::uint8_t forceByteB = static_cast<std::uint8_t>((regs[10] >> 32) & 0xFF);
        if (forced) {
            ASSERT_TRUE(WriteByte(emulator::kRunBitAddress, runByte | 0x10));
            ASSERT_TRUE(Acked(emulator::kOpStart));
            ASSERT_TRUE(WriteByte(emulator::kForceByteAddressA, forceByte | 0x04));
            ASSERT_TRUE(Acked(emulator::kOpArm));
        } else {
            // Clears both force bits first, so that one left by an earlier forced arm does not
            // carry over.
            ASSERT_TRUE(WriteByte(emulator::kForceByteAddressA, forceByte & ~0x04));
            ASSERT_TRUE(WriteByte(emulator::kForceByteAddressB, forceByteB & ~0x04));
            if (!runAfterArm) {
                ASSERT_TRUE(WriteByte(emulator::kRunBitAddress, runByte | 0x10));
            }
            ASSERT_TRUE(Acked(emulator::kOpStart));
            ASSERT_TRUE(Acked(emulator::kOpArm));
            if (runAfterArm) {
                ASSERT_TRUE(WriteByte(emulator::kRunBitAddress, runByte | 0x10));
            }
        }
        Close();
    }
    std::array<std::uint64_t, 2048> Collect(int order) {
        std::array<std::uint64_t, 2048> w{};
        const std::uint64_t reg15 = emu_.Registers(instrument_)[15];
        EXPECT_TRUE(Open());
        // 0xEF clears the run bit that Arm set with 0x10 and keeps its neighbours. The dump
        // follows, and the bracket is closed last.
        EXPECT_TRUE(WriteByte(emulator::kRunBitAddress, static_cast<std::uint8_t>((reg15 >> 8) & 0xEF)));
        w = ReadMemory(order);
        EXPECT_TRUE(Bracket(false));
        Close();
        return w;
    }
    bool PollDone() {
        EXPECT_TRUE(Open());
        const bool done = ReadStatus().done;
        Close();
        return done;
    }

  private:
    EmulatorBackend& emu_;
    int instrument_;
    UsbHandle handle_ = 0;
};

// Nothing is masked, so post must stay below 1024 or it spills into the clock mode. Reg15(768, 2)
// is 768 + 2048 = 2816.
inline std::uint64_t Reg15(int post, int clockMode, int combine = 0) {
    return std::uint64_t(post) | (std::uint64_t(clockMode) << 10) | (std::uint64_t(combine) << 13);
}

}  // namespace emutest
