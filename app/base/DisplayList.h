// SPDX-License-Identifier: GPL-3.0-or-later
// The document's list of displayed items (bus and decoder rows), top to bottom.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DisplaySettings.h"

enum DisplayItemKind : uint8_t { kItemBus = 0, kItemDecoder = 1 };
constexpr int kDefaultRowHeight = 23;

class DisplayItem {
  public:
    virtual ~DisplayItem() = default;

    uint8_t kind = kItemBus;  // DisplayItemKind
    int32_t id = 0;           // bus id, or protocol 0 I2C, 1 RS232, 2 SPI
    int32_t channel = 0;      // decoder channel (SPI: 0 MOSI, 1 MISO)
    int32_t height = 30;      // pixels
    uint8_t expanded = 0;     // a bus shows its member signals
    uint32_t colour = Rgb(0, 255, 0);
};

class SignalTable;

class DisplayList {
  public:
    // One expanded bus item for bus id 0, height 23, RGB(0,255,255).
    void Reset();
    void Insert(uint8_t kind, int32_t id, int position, int32_t height, int32_t channel, uint32_t colour,
                uint8_t expanded);
    void Remove(int index);
    void SetExpanded(int index, uint8_t flag);
    void Move(int from, int to);
    void Clear();

    // Removes bus items whose bus is gone and appends one for every bus without an item.
    void SyncWithBuses(const SignalTable& table, uint32_t newRowColour);

    int Count() const { return static_cast<int>(items.size()); }
    int BusItemCount() const;

    // Counts the changes that alter the window's rows (items added, removed, moved,
    // expanded or recoloured, a bus's order); the window lays its rows out again when it
    // differs from the count it last laid them out for.
    uint64_t Revision() const { return revision_; }
    void MarkChanged() { ++revision_; }

    std::vector<DisplayItem> items;
    int32_t defaultRowHeight = kDefaultRowHeight;

  private:
    uint64_t revision_ = 0;
};
