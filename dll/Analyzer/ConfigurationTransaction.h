// SPDX-License-Identifier: GPL-3.0-or-later
// The frame shared by the exports that change registers: open, reopen, bracket open, change
// the image, flush, bracket close, close.
#pragma once

#include <cstdint>
#include <functional>

#include "RegisterImage.h"

namespace probelink {

// Runs `change` on the register image inside the transaction. True when every step was
// acknowledged; a failed open changes nothing, a later failure keeps the changed image.
bool RunConfiguration(std::int32_t index, const std::function<void(RegisterImage&)>& change);

}  // namespace probelink
