// SPDX-License-Identifier: GPL-3.0-or-later
// The 34 signals with their user names, the bus list, and the value-text helpers.
#include "base/SignalTable.h"

#include <algorithm>
#include <bit>

namespace {

// Keeps the signal names and the bus list, maps between signal numbers and display positions, and
// converts values to and from text. Signal numbers interleave the two ports (even for A, odd for
// B), while the display shows the whole A group before the B group. A bus is a mask with one bit
// per signal number. The single-signal list is derived from the buses and must be rebuilt after
// they change.
constexpr int kClockSignals = 2;                      // ACLK, BCLK
constexpr int kPortWidth = 16;                        // A0 … A15, B0 … B15
constexpr int kLastDisplayOfA = 16;                   // display position of A15
constexpr uint64_t kDefaultBusMask = 0x155555555ull;  // ACLK and A0 … A15

const std::string kEmptyName;

}  // namespace

std::string DefaultSignalName(int signal) {
    if (signal < 0 || signal >= kSignalCount) return {};
    if (signal == 0) return "ACLK";
    if (signal == 1) return "BCLK";
    // Signals 2 and 3 both give 0 (A0, B0); signal 33 gives 31 / 2 = 15, hence B15.
    const int k = (signal - kClockSignals) / 2;
    std::string name(1, signal % 2 == 0 ? 'A' : 'B');
    name += std::to_string(k);
    return name;
}

int DisplayToSignal(int p) {
    if (p < 0) p = 0;
    if (p > kSignalCount - 1) p = kSignalCount - 1;
    // The first 17 positions are the even signals, the rest the odd ones: 16 gives 32 (A15), 17
    // gives 34 - 33 = 1 (BCLK), 33 gives 33 (B15).
    return p <= kLastDisplayOfA ? 2 * p : 2 * p - (kSignalCount - 1);
}

int SignalToDisplay(int i) {
    // The inverse of DisplayToSignal, but without its clamping: signal 1 gives 0 + 17 = 17, signal
    // 32 gives 16.
    return (i % 2 != 0) ? i / 2 + (kPortWidth + 1) : i / 2;
}

int CountSignals(uint64_t mask) {
    return std::popcount(mask & kSignalBitsMask);
}

SignalTable::SignalTable() {
    ResetDefaults();
}

void SignalTable::ResetDefaults() {
    // The list must be empty before Bus0 is added, so that it gets id 0.
    buses.clear();
    for (int i = 0; i < kSignalCount; ++i) signals[i].name = DefaultSignalName(i);
    AddNamedBus(buses, kDefaultBusMask, kLsbOnTop, kStyleDigital, kFormatHex, "Bus0");
}

int SignalTable::AddBus(BusList& list, uint64_t mask, uint8_t order, uint8_t style, int32_t format) {
    AddNamedBus(list, mask, order, style, format, MakeUniqueBusName(list));
    return 1;
}

void SignalTable::AddNamedBus(BusList& list, uint64_t mask, uint8_t order, uint8_t style, int32_t format,
                              const std::string& name) {
    BusEntry e;
    e.name = name;
    // Taken before the entry joins the list, because the id follows from the last entry.
    e.id = NextBusId(list);
    e.mask = mask;
    e.order = order;
    e.style = style;
    e.format = format;
    list.push_back(std::move(e));
}

std::string SignalTable::MakeUniqueBusName(const BusList& list) {
    // At most list.size() names can be taken, so n never passes size + 1.
    std::vector<bool> taken(list.size() + 2, false);
    const std::string prefix = "NewBus";
    for (const BusEntry& e : list) {
        const std::string& name = e.name;
        // A name shorter than the prefix gives 0 here instead of wrapping around.
        const size_t digits = name.size() - std::min(name.size(), prefix.size());
        // "NewBus%d" never has a leading zero; more than 9 digits lie beyond any list.
        if (digits == 0 || digits > 9 || name.compare(0, prefix.size(), prefix) != 0 ||
            name[prefix.size()] == '0')
            continue;
        size_t n = 0;
        bool ok = true;
        for (size_t i = prefix.size(); i < name.size() && ok; ++i) {
            const char c = name[i];
            ok = c >= '0' && c <= '9';
            n = n * 10 + static_cast<size_t>(c - '0');
        }
        // A number beyond the table cannot be the lowest free one, so it is ignored.
        if (ok && n < taken.size()) taken[n] = true;
    }
    // Numbering starts at 1 and fills gaps: with NewBus1 and NewBus3 in the list, the result is
    // NewBus2.
    size_t n = 1;
    while (taken[n]) ++n;
    std::string name = prefix;
    name += std::to_string(n);
    return name;
}

int SignalTable::NextBusId(const BusList& list) {
    // Unique as long as the list stays in ascending id order. Deleting the last entry makes its id
    // available again.
    return list.empty() ? 0 : list.back().id + 1;
}

int SignalTable::DeleteBus(BusList& list, int id) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            list.erase(it);
            // The erase invalidates the iterator, so the loop must end here. An unknown id changes
            // nothing, and the result is 1 either way.
            break;
        }
    return 1;
}

int SignalTable::FindBusIndex(int id) const {
    for (size_t i = 0; i < buses.size(); ++i)
        if (buses[i].id == id) return static_cast<int>(i);
    return -1;
}

const BusEntry* SignalTable::FindBus(int id) const {
    const int i = FindBusIndex(id);
    // Points into the list itself, so it must not be kept across adding or deleting buses.
    return i < 0 ? nullptr : &buses[static_cast<size_t>(i)];
}

void SignalTable::SetSignalName(int signal, const std::string& name) {
    if (signal >= 0 && signal < kSignalCount) signals[signal].name = name;
}

const std::string& SignalTable::GetSignalName(int signal) const {
    // A reference is returned, so the empty name has to be an object that outlives the call.
    if (signal < 0 || signal >= kSignalCount) return kEmptyName;
    return signals[signal].name;
}

void SignalTable::SetMaskBit(uint64_t& mask, int bit, int on) {
    // Shifting a 64-bit value by 64 or more, or by a negative count, is undefined.
    if (bit < 0 || bit >= 64) return;
    // Only exactly 1 sets the bit; any other value clears it.
    if (on == 1)
        mask |= uint64_t{1} << bit;
    else
        mask &= ~(uint64_t{1} << bit);
}

bool SignalTable::TestMaskBit(uint64_t mask, int bit) {
    if (bit < 0 || bit >= 64) return false;
    return (mask >> bit) & 1u;
}

int SignalTable::CountMaskSignals(const BusEntry& entry, std::array<int, kSignalCount>& flags) {
    int n = 0;
    for (int i = 0; i < kSignalCount; ++i) {
        flags[i] = TestMaskBit(entry.mask, i) ? 1 : 0;
        n += flags[i];
    }
    return n;
}

void SignalTable::RebuildSingleSignalBuses() {
    singleSignalBuses.clear();
    for (const BusEntry& e : buses) {
        const uint64_t m = e.mask & kSignalBitsMask;
        // With a single bit set, the count of zeros below it is the signal number: mask 0x4 gives
        // 2, which is A0.
        if (std::popcount(m) == 1) singleSignalBuses.emplace_back(e.name, std::countr_zero(m));
    }
}

// Searches the list as RebuildSingleSignalBuses last left it. A result of 0 means the first entry
// or no match.
int SignalTable::FindSingleSignalPosition(int signal) const {
    for (size_t i = 0; i < singleSignalBuses.size(); ++i)
        if (singleSignalBuses[i].second == signal) return static_cast<int>(i);
    return 0;
}

std::string FormatBusValue(uint64_t value, int32_t format) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    std::string s;
    switch (format) {
        case kFormatBinary: {
            bool started = false;
            // Starts at the highest signal bit, so bits above it do not appear. Leading zeros are
            // dropped: 5 becomes "101b", and 0 becomes "0b".
            for (int bit = kSignalCount - 1; bit >= 0; --bit) {
                const bool one = (value >> bit) & 1u;
                if (one) started = true;
                if (started) s += one ? '1' : '0';
            }
            if (!started) s.push_back('0');
            s += 'b';  // characters, not literals: g++ 12 at -O2 reports a false -Wrestrict
            return s;
        }
        case kFormatDecimal:
            return std::to_string(value);
        case kFormatHex:
            // The body runs at least once so that 0 becomes "0h". The lowest digit comes out
            // first, hence the insertion at the front: 31 gives "F", then "1F", then "1Fh".
            do {
                s.insert(s.begin(), kHexDigits[value & 0xF]);
                value >>= 4;
            } while (value != 0);
            s += 'h';
            return s;
        default:
            return {};
    }
}

// Unlike FormatBusValue, binary and hexadecimal have a fixed width here: 5 becomes "00000101b" or
// "0x05h".
std::string FormatByteValue(uint8_t value, int32_t format) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    switch (format) {
        case kFormatBinary: {
            std::string s;
            for (int bit = 7; bit >= 0; --bit) s += ((value >> bit) & 1u) ? '1' : '0';
            return s + "b";
        }
        case kFormatDecimal:
            return std::to_string(static_cast<int>(value));
        case kFormatHex:
            return std::string("0x") + kHexDigits[value >> 4] + kHexDigits[value & 0xF] + "h";
        default:
            return {};
    }
}

namespace {

// Digits of a decimal text read into 64 bits, wrapping like the machine arithmetic.
uint64_t DecimalDigits(const std::string& digits) {
    uint64_t v = 0;
    // Expects digits only, which ParseValueText checks first. 18446744073709551616 (2^64) wraps to
    // 0.
    for (char c : digits) v = v * 10 + static_cast<uint64_t>(c - '0');
    return v;
}

}  // namespace

std::optional<uint64_t> ReadValueText(const std::string& text) {
    if (text.empty()) return 0;
    const char last = text.back();
    // The last character alone decides the base: "1B" is binary 1, while "1Bh" is hexadecimal 27.
    const bool binary = last == 'B' || last == 'b';
    const bool hex = last == 'H' || last == 'h';
    const std::size_t digits = binary || hex ? text.size() - 1 : text.size();
    // A suffix with no digits before it is refused here, whereas ParseValueText reads it as 0.
    if (digits == 0) return std::nullopt;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[i];
        const bool decimal = c >= '0' && c <= '9';
        const bool readable = binary ? (c == '0' || c == '1')
                              : hex  ? (decimal || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                                     : decimal;
        if (!readable) return std::nullopt;
    }
    // Each digit has been checked by now, so a 0 from ParseValueText is a real value and not its
    // answer to unreadable text.
    return ParseValueText(text);
}

uint64_t ParseValueText(const std::string& text) {
    if (text.empty()) return 0;
    const char last = text.back();
    if (last == 'B' || last == 'b') {
        uint64_t v = 0;
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            const char c = text[i];
            if (c != '0' && c != '1') return 0;
            // "101b" builds up 1, 2, 5. Beyond 64 digits the highest ones are shifted out.
            v = (v << 1) | static_cast<uint64_t>(c - '0');
        }
        return v;
    }
    if (last == 'H' || last == 'h') {
        uint64_t v = 0;
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            const char c = text[i];
            uint64_t d;
            if (c >= '0' && c <= '9')
                d = static_cast<uint64_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<uint64_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<uint64_t>(c - 'A' + 10);
            else
                return 0;
            // "1Fh" gives 1, then 16 + 15 = 31; only the last 16 digits survive in a longer text.
            v = (v << 4) | d;
        }
        return v;
    }
    // The whole text is checked before any digit counts, so "12x" gives 0 and not 12.
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return DecimalDigits(text);
}
