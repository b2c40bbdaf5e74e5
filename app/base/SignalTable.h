// SPDX-License-Identifier: GPL-3.0-or-later
// The 34 signals with their user names, the bus list, and the value-text helpers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr int kSignalCount = 34;
constexpr uint64_t kSignalBitsMask = (uint64_t{1} << kSignalCount) - 1;  // bits 0 … 33

// How a bus value is written.
enum NumberFormat : int32_t { kFormatBinary = 0, kFormatDecimal = 1, kFormatHex = 2 };
constexpr int kFormatCount = 3;

// Which end of a bus is significant: LSB on top makes the lowest signal index bit 0.
enum BusOrder : uint8_t { kLsbOnTop = 0, kMsbOnTop = 1 };
constexpr int kBusOrderCount = 2;

enum BusStyle : uint8_t { kStyleAnalog = 0, kStyleDigital = 1 };
constexpr int kBusStyleCount = 2;

class BusEntry {
  public:
    virtual ~BusEntry() = default;

    void SetBusName(const std::string& n) { name = n; }
    const std::string& GetBusName() const { return name; }

    uint64_t mask = 0;              // bit i set: signal index i belongs to the bus
    std::string name;               // UTF-8
    uint8_t order = kLsbOnTop;      // BusOrder
    uint8_t style = kStyleDigital;  // BusStyle
    int32_t id = 0;                 // unique within its list
    int32_t format = kFormatHex;    // NumberFormat
};

using BusList = std::vector<BusEntry>;

struct SignalEntry {
    std::string name;  // UTF-8
};

class SignalTable {
  public:
    SignalTable();

    BusList buses;      // the buses in force
    BusList editBuses;  // working copy of an open Bus Setup dialog
    std::array<SignalEntry, kSignalCount> signals;
    std::vector<std::pair<std::string, int32_t>> singleSignalBuses;  // (bus name, signal index)

    // Default names, one bus "Bus0" of ACLK and A0 … A15.
    void ResetDefaults();

    static int AddBus(BusList& list, uint64_t mask, uint8_t order, uint8_t style, int32_t format);
    // AddBus followed by renaming the new entry (no unique name is made up first).
    static void AddNamedBus(BusList& list, uint64_t mask, uint8_t order, uint8_t style, int32_t format,
                            const std::string& name);
    static std::string MakeUniqueBusName(const BusList& list);
    static int NextBusId(const BusList& list);
    static int DeleteBus(BusList& list, int id);
    // Throws std::out_of_range for a position at or beyond the end.
    static BusEntry& GetBus(BusList& list, size_t position) { return list.at(position); }
    static const BusEntry& GetBus(const BusList& list, size_t position) { return list.at(position); }

    void ClearBuses() { buses.clear(); }
    void BeginBusEdit() { editBuses = buses; }
    void CommitBusEdit() { buses = editBuses; }

    // Position in buses of the first entry with that id, or -1.
    int FindBusIndex(int id) const;
    // The bus in force with that id, or nullptr.
    const BusEntry* FindBus(int id) const;

    // Out-of-range indexes are ignored (set) or give the empty name (get).
    void SetSignalName(int signal, const std::string& name);
    const std::string& GetSignalName(int signal) const;

    static void SetMaskBit(uint64_t& mask, int bit, int on);
    static bool TestMaskBit(uint64_t mask, int bit);
    static int CountMaskSignals(const BusEntry& entry, std::array<int, kSignalCount>& flags);

    void RebuildSingleSignalBuses();
    int FindSingleSignalPosition(int signal) const;
};

// "ACLK", "BCLK", "A0" … "A15", "B0" … "B15" by signal index; empty outside 0 … 33.
std::string DefaultSignalName(int signal);

// Signal index ↔ the list order ACLK, A0 … A15, BCLK, B0 … B15.
int DisplayToSignal(int position);
int SignalToDisplay(int signal);

// Number of member signals of a mask (bits 0 … 33 only).
int CountSignals(uint64_t mask);

std::string FormatBusValue(uint64_t value, int32_t format);
std::string FormatByteValue(uint8_t value, int32_t format);
uint64_t ParseValueText(const std::string& text);
// The same value, or nothing for a text ParseValueText cannot read (a character outside its
// form, or a "b" or "h" alone), so that a typed value that is no number can be refused
// instead of becoming 0. The empty text is 0, as ParseValueText has it.
std::optional<uint64_t> ReadValueText(const std::string& text);
