// SPDX-License-Identifier: GPL-3.0-or-later
// Small value types of the drawing surface.
#include "base/Canvas.h"

#include <algorithm>

namespace display {

Rect Rect::Intersected(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

}  // namespace display
