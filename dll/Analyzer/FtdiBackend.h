// SPDX-License-Identifier: GPL-3.0-or-later
// The libftdi1 backend: the instruments among the USB devices (InstrumentIdentity.h), named
// by a stable 32-bit location built from the USB bus number and port path.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "UsbBackend.h"

namespace probelink {

struct InstrumentNames;

// The instruments named by PROBELINK_INSTRUMENT or the setting file.
std::unique_ptr<UsbBackend> CreateFtdiBackend();
// The instruments `names` names; no other device is opened, detached, written or read.
std::unique_ptr<UsbBackend> CreateFtdiBackend(InstrumentNames names);

// The location of a device at `bus` behind the hub ports `ports` (root first): bus in bits
// 24..31, then up to six ports of 1..15 as 4-bit digits from bit 20 down. Deeper or wider
// paths fold into the low 24 bits by a hash, keeping the bus byte. Never 0 for bus >= 1.
std::uint32_t LocationFromPortPath(std::uint8_t bus, const std::vector<std::uint8_t>& ports);

}  // namespace probelink
